# The generators that run during the build (art, sound, pixel caches, the encrypted configuration)
# must run on the build machine. A native build makes them itself; a cross build takes them from a
# native build tree, given as AERO_HOST_TOOLS (scripts/test-cross.sh makes one):
#   cmake --build build/host --target gen_art gen_sound gen_pixel_cache encrypt_config
#   cmake ... -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake -DAERO_HOST_TOOLS=$PWD/build/host
#
# aero_build_tool(<name> <folder> <out>) sets <out> to whether this tree builds the generator <name>
# (a native tree does), AERO_TOOL_<name> to the program a custom command runs and
# AERO_TOOL_<name>_DEPENDS to what the command depends on: the target, or the native tree's program
# (<folder> is where that tree puts it).
if(CMAKE_CROSSCOMPILING AND NOT AERO_HOST_TOOLS)
  message(FATAL_ERROR "A cross build needs AERO_HOST_TOOLS: a native build tree in which gen_art, "
    "gen_sound, gen_pixel_cache and encrypt_config are built")
endif()

macro(aero_build_tool name folder out)
  if(CMAKE_CROSSCOMPILING)
    set(${out} OFF)
    set(AERO_TOOL_${name} ${AERO_HOST_TOOLS}/${folder}/${name})
    if(NOT EXISTS ${AERO_TOOL_${name}})
      message(FATAL_ERROR "${AERO_TOOL_${name}} is missing: build it in the native tree first")
    endif()
    set(AERO_TOOL_${name}_DEPENDS ${AERO_TOOL_${name}})
  else()
    set(${out} ON)
    set(AERO_TOOL_${name} $<TARGET_FILE:${name}>)
    set(AERO_TOOL_${name}_DEPENDS ${name})
  endif()
endmacro()
