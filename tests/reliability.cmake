# The game run as a child process against its data directory: killed before each store write of a
# scripted session, started twice on one directory, given scripts it must refuse (not in a cross
# build: AERO_PROCESS_TESTS in CMakeLists.txt).
if(NOT AERO_PROCESS_TESTS)
  return()
endif()
add_executable(reliability_test ${CMAKE_CURRENT_SOURCE_DIR}/reliability/child_runs_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp)
target_link_libraries(reliability_test PRIVATE game_screens test_headers GTest::gtest)
target_compile_definitions(reliability_test PRIVATE AERO_TEST_REGISTER=0
  AERO_GAME_BINARY="$<TARGET_FILE:aerodrome>" AERO_SCRIPTS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/scripts")
add_dependencies(reliability_test aerodrome generated_assets)
gtest_discover_tests(reliability_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
