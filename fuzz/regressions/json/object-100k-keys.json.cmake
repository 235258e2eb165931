# One JSON object with 100,000 different keys: reading it must take time in
# proportion to its size. Built here rather than committed, as it is large.
cmake_minimum_required(VERSION 3.22)
# The keys k00000 to k99999, built a place at a time: each digit put in
# front of every key so far.
set(keys "")
foreach(digit RANGE 9)
  list(APPEND keys ${digit})
endforeach()
foreach(place RANGE 1 4)
  set(longer "")
  foreach(digit RANGE 9)
    list(TRANSFORM keys PREPEND ${digit} OUTPUT_VARIABLE prefixed)
    list(APPEND longer ${prefixed})
  endforeach()
  set(keys ${longer})
endforeach()
list(TRANSFORM keys PREPEND "\"k")
list(TRANSFORM keys APPEND "\":1")
list(JOIN keys "," members)
file(WRITE ${OUTPUT} "{${members}}\n")
