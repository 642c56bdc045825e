# The scripted demonstrations (tests/scripts/demo) played the way scripts/demo_shots.sh and
# scripts/shooter_shots.sh play them, at a small phone size and a small TV size: each script taps
# controls by name and checks what each step showed, so a control that moved or a step that shows
# something else fails here before it makes a demonstration screenshot lie.
set(demo_checks_out ${CMAKE_CURRENT_BINARY_DIR}/demo_checks_shots)
add_test(NAME demo_checks
  COMMAND sh -c "rm -rf '${demo_checks_out}' && \
BUILD='${CMAKE_BINARY_DIR}' bash '${CMAKE_SOURCE_DIR}/scripts/demo_shots.sh' --checks '${demo_checks_out}' > /dev/null && \
BUILD='${CMAKE_BINARY_DIR}' bash '${CMAKE_SOURCE_DIR}/scripts/shooter_shots.sh' --checks '${demo_checks_out}' > /dev/null")
set_tests_properties(demo_checks PROPERTIES TIMEOUT 400)
