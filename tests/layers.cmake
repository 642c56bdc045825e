# The layer probes: for every layer, a one-line file that includes one of its own headers must compile
# with the layer's include roots, and one that includes a header of the next layer up in its tower
# (the first layer of the game's tower for the base and the services) must not: the include roots, not
# a convention, keep a layer from seeing what is above it. The probes are built by the test
# (cmake/layer_probes.cmake), not by the default build.
set(probe_dir ${CMAKE_BINARY_DIR}/layer_probes)
file(MAKE_DIRECTORY ${probe_dir})

function(aero_first_header layer out)
  get_target_property(folder ${layer} AERO_FOLDER)
  set(${out} "" PARENT_SCOPE)
  if(NOT folder)
    return()
  endif()
  file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(SORT headers)
  if(headers)
    list(GET headers 0 h)
    set(${out} ${h} PARENT_SCOPE)
  endif()
endfunction()

list(GET AERO_LAYER_TOWERS 2 game_tower)
string(REPLACE " " ";" game_tower "${game_tower}")
list(GET game_tower 0 game_bottom)
aero_first_header(${game_bottom} game_bottom_header)

set(probes "")
foreach(tower ${AERO_LAYER_TOWERS})
  string(REPLACE " " ";" tower "${tower}")
  list(LENGTH tower n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    list(GET tower ${i} layer)
    aero_first_header(${layer} own)
    if(NOT own)
      continue()
    endif()
    # The header above: the next layer of the tower with a header of its own.
    set(above "")
    math(EXPR j "${i} + 1")
    while(j LESS n AND NOT above)
      list(GET tower ${j} next)
      aero_first_header(${next} above)
      math(EXPR j "${j} + 1")
    endwhile()
    if(NOT above AND NOT layer IN_LIST game_tower)
      set(above ${game_bottom_header})
    endif()
    file(WRITE ${probe_dir}/${layer}_own.cpp "#include \"${own}\"\n")
    add_library(layer_probe_${layer}_own OBJECT EXCLUDE_FROM_ALL ${probe_dir}/${layer}_own.cpp)
    target_link_libraries(layer_probe_${layer}_own PRIVATE ${layer})
    list(APPEND probes "${layer}_own")
    if(above)
      file(WRITE ${probe_dir}/${layer}_above.cpp "#include \"${above}\"\n")
      add_library(layer_probe_${layer}_above OBJECT EXCLUDE_FROM_ALL ${probe_dir}/${layer}_above.cpp)
      target_link_libraries(layer_probe_${layer}_above PRIVATE ${layer})
      list(APPEND probes "${layer}_above")
    endif()
  endforeach()
endforeach()

string(REPLACE ";" " " probes "${probes}")
add_test(NAME layer_probes COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} "-DPROBES=${probes}"
  -P ${CMAKE_SOURCE_DIR}/cmake/layer_probes.cmake)
set_tests_properties(layer_probes PROPERTIES LABELS unit TIMEOUT 600)

# The configure-time layer check itself (aero_check_layers) on a small tree with each kind of fault.
add_test(NAME layer_check COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_BINARY_DIR}/layer_check
  -P ${CMAKE_SOURCE_DIR}/tests/layer_check/run.cmake)
set_tests_properties(layer_check PROPERTIES LABELS unit TIMEOUT 120)
