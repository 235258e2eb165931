# Runs a fuzz target once on each regression input, each in a process of its
# own, and fails naming every input that crashed, hung or ran out of memory.
# The inputs are the files in COMMITTED (but the *.cmake scripts that write
# the large ones) and in GENERATED, where those are written.
#   cmake -DFUZZER=fuzz_json -DCOMMITTED=fuzz/regressions/json
#         -DGENERATED=build-fuzz/fuzz/regressions/json -DARTIFACTS=DIR -P replay_regressions.cmake
cmake_minimum_required(VERSION 3.22)
foreach(variable FUZZER COMMITTED GENERATED ARTIFACTS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(GLOB committed LIST_DIRECTORIES false ${COMMITTED}/*)
list(FILTER committed EXCLUDE REGEX "\\.cmake$")
file(GLOB generated LIST_DIRECTORIES false ${GENERATED}/*)
set(inputs ${committed} ${generated})
list(SORT inputs)
if(NOT inputs)
  message(FATAL_ERROR "no regression inputs in ${COMMITTED}")
endif()

file(MAKE_DIRECTORY ${ARTIFACTS})
set(failed "")
foreach(input IN LISTS inputs)
  get_filename_component(label ${input} NAME)
  # Given files, libFuzzer runs each once instead of fuzzing.
  execute_process(COMMAND ${FUZZER} -timeout=10 -rss_limit_mb=2048 -artifact_prefix=${ARTIFACTS}/ ${input}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    message(STATUS "passes: ${label}")
  else()
    list(APPEND failed ${label})
    message(STATUS "FAILS: ${label} (status ${status}):\n${output}")
  endif()
endforeach()

if(failed)
  list(JOIN failed ", " failed)
  message(FATAL_ERROR "regression inputs that fail: ${failed}")
endif()
