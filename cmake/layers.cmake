# Libraries that see only what is below them.
#
# aero_layer(<target> FOLDER <folder> [FLAT] [DEPS <layer targets>...] [LIBS <other libraries>...]
#            [EXCLUDE <regex>])
#
# Builds the .cpp files of <folder> (relative to the source root; with FLAT only the files directly in
# it) into the static library <target>, and gives the library an include root of its own under the
# build tree in which only <folder> appears, at its usual path ("engine/log.h", "game/core/json.h").
# A library's users see its root and, through DEPS, the roots of everything it builds on, and nothing
# else: including a header of a library that is not below is a compile error, and a program that
# links a lower library alone cannot call into an upper one. HEADERS_ONLY makes an include root alone (a folder of test or tool headers).
function(aero_layer target)
  cmake_parse_arguments(A "FLAT;HEADERS_ONLY" "FOLDER;EXCLUDE" "DEPS;LIBS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/${A_FOLDER})
  if(A_FLAT)
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  if(A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${A_EXCLUDE}")
  endif()
  if(A_HEADERS_ONLY)
    set(srcs "")
  endif()

  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(link ${root}/${A_FOLDER})
  if(A_FLAT)
    # The folder's own files only: its subfolders are libraries of their own.
    file(REMOVE_RECURSE ${link})
    file(MAKE_DIRECTORY ${link})
    foreach(h ${headers})
      get_filename_component(n ${h} NAME)
      file(CREATE_LINK ${h} ${link}/${n} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${link})
      file(REMOVE_RECURSE ${link})
      file(CREATE_LINK ${dir} ${link} SYMBOLIC)
    endif()
  endif()

  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${A_DEPS} ${A_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${A_DEPS} ${A_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY AERO_LAYERS ${target})
  set_target_properties(${target} PROPERTIES AERO_FOLDER "${A_FOLDER}")
endfunction()

# The layers in order, one tower a line, bottom to top. A layer may link the base (the first line) and
# the layers before it in its own tower, nothing else; every library made by aero_layer must stand
# here. Checked at every configure (aero_check_layers) and, for the include roots, by the layer probes
# test (tests/layers.cmake).
set(AERO_LAYER_TOWERS
  "platform platform_ws"
  "services_core account_service game_service update_service server_ws"
  "engine_core engine_tween engine_physics engine_audio engine_render engine_input engine_ui engine_animation engine_runtime engine game_core game_localization game_economy game_widgets game_online game_rpc game_client game_screens game_shooter game game_demo")
# Header roots for tests and tools: they may see anything.
set(AERO_LAYER_LEAVES test_headers tools_headers)

function(aero_layer_deps target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(deps ${target} LINK_LIBRARIES)
  endif()
  if(NOT deps)
    set(deps "")
  endif()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

function(aero_check_layers)
  set(layers "")
  foreach(tower ${AERO_LAYER_TOWERS})
    string(REPLACE " " ";" tower "${tower}")
    list(APPEND layers ${tower})
  endforeach()
  list(GET AERO_LAYER_TOWERS 0 base)
  string(REPLACE " " ";" base "${base}")
  set(first TRUE)
  foreach(tower ${AERO_LAYER_TOWERS})
    string(REPLACE " " ";" tower "${tower}")
    if(first)
      set(below "")
      set(first FALSE)
    else()
      set(below ${base})
    endif()
    foreach(layer ${tower})
      if(TARGET ${layer})
        aero_layer_deps(${layer} deps)
        foreach(d ${deps})
          if(d IN_LIST layers AND NOT d IN_LIST below)
            message(FATAL_ERROR "Layer ${layer} links ${d}, which is not below it (cmake/layers.cmake)")
          endif()
        endforeach()
      endif()
      list(APPEND below ${layer})
    endforeach()
  endforeach()
  get_property(all GLOBAL PROPERTY AERO_LAYERS)
  foreach(t ${all})
    if(NOT t IN_LIST layers AND NOT t IN_LIST AERO_LAYER_LEAVES)
      message(FATAL_ERROR "Library ${t} has no place in AERO_LAYER_TOWERS (cmake/layers.cmake)")
    endif()
  endforeach()
endfunction()
