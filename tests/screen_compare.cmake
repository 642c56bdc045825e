# screen_compare: two screenshots of the same screen within a small tolerance (the cross build's
# home screen against the build machine's, scripts/test-cross.sh).
add_executable(screen_compare ${CMAKE_CURRENT_SOURCE_DIR}/screen_compare.cpp)
target_link_libraries(screen_compare PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set_target_properties(screen_compare PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
