# "Welcome back" opens by itself, so it waits for the player's own dialog: the mid-game field quits at
# T + 2 s and starts three hours later; the career button is tapped before the offline earnings would
# open (tests/scripts/welcome_back_waits.jsonl). The career dialog stays alone on screen until it is
# closed, and then "Welcome back" opens.
set(welcome_data ${CMAKE_CURRENT_BINARY_DIR}/welcome_back_data)
add_test(NAME welcome_back_waits_for_the_open_dialog
  COMMAND sh -c "rm -rf '${welcome_data}' && mkdir -p '${welcome_data}' && \
'$<TARGET_FILE:field_demo>' --data-dir '${welcome_data}' midgame > /dev/null && \
'$<TARGET_FILE:aerodrome>' --headless --dt 0.0166667 --size 540x960 --data-dir '${welcome_data}' --now 1767225600 --seconds 2 && \
'$<TARGET_FILE:aerodrome>' --headless --dt 0.0166667 --size 540x960 --data-dir '${welcome_data}' --now 1767236400 --seconds 6 \
--script '${CMAKE_CURRENT_SOURCE_DIR}/scripts/welcome_back_waits.jsonl'")
set_tests_properties(welcome_back_waits_for_the_open_dialog PROPERTIES TIMEOUT 120)
