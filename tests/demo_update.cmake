# The hot-update demonstration (scripts/demo_update.sh) run against this build, so that it keeps
# working: it builds a patch set, serves it, lets the game install it and restart into it, and checks
# the tip and version label before and after. A few frames keep the run short; the output is
# removed afterwards.
set(demo_update_out ${CMAKE_CURRENT_BINARY_DIR}/demo_update_out)
add_test(NAME demo_update
  COMMAND sh -c "rm -rf '${demo_update_out}' && FRAMES=8 bash scripts/demo_update.sh '${CMAKE_BINARY_DIR}' '${demo_update_out}' && rm -rf '${demo_update_out}'"
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(demo_update PROPERTIES TIMEOUT 300)
