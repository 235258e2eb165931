# A reply that is one JSON object with 100,000 different keys.
include(${CMAKE_CURRENT_LIST_DIR}/../json/object-100k-keys.json.cmake)
