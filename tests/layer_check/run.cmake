# The layer check on a small tree (CMakeLists.txt beside this file): a sound tree configures, and each
# fault stops the configure with its own message. cmake -DSOURCE_DIR=<root> -DWORK=<dir> -P run.cmake
cmake_minimum_required(VERSION 3.20)
set(cases
  "clean|"
  "leaf|Layer high links test_headers, the headers of tests and tools"
  "above|Layer low links high, which is not below it"
  "unplaced|Library stray has no place in AERO_LAYER_TOWERS")
set(failures "")
foreach(c ${cases})
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 name)
  list(GET c 1 expected)
  file(REMOVE_RECURSE ${WORK}/${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/layer_check -B ${WORK}/${name}
                          -DAERO_SOURCE_DIR=${SOURCE_DIR} -DCASE=${name}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${name}: the sound tree was refused:\n${out}${err}")
    endif()
  elseif(rc EQUAL 0)
    list(APPEND failures "${name}: configured, but should be refused with \"${expected}\"")
  else()
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failures "${name}: refused without \"${expected}\":\n${err}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH cases n)
message(STATUS "layer check: ${n} trees judged as expected")
