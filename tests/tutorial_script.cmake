# The tutorial played through by tests/scripts/tutorial.jsonl from a fresh data directory: buy two
# planes, merge them, send the plane to the runway and call it back. The run must end with the
# tutorial finished ("returned_plane" = 1) and every step's flag set.
# It runs at 540 x 960 (script coordinates are in the design space, so the size does not matter)
# to keep the sanitized build quick. The desktop plug-in runs with its defaults: a new player sees no
# interstitial during the tutorial, so none covers the script's next taps. A cross build runs both
# programs through the emulator.
add_executable(tutorial_prefs_check ${CMAKE_CURRENT_SOURCE_DIR}/tutorial_prefs_check.cpp)
target_link_libraries(tutorial_prefs_check PRIVATE engine platform)

set(tutorial_data ${CMAKE_CURRENT_BINARY_DIR}/tutorial_script_data)
add_test(NAME tutorial_script
  COMMAND sh -c "rm -rf '${tutorial_data}' && mkdir -p '${tutorial_data}' && \
${AERO_TEST_EMULATOR} '$<TARGET_FILE:aerodrome>' --headless --dt 0.0166667 --size 540x960 --lang en --data-dir '${tutorial_data}' \
--script '${CMAKE_CURRENT_SOURCE_DIR}/scripts/tutorial.jsonl' --seconds 30 && \
${AERO_TEST_EMULATOR} '$<TARGET_FILE:tutorial_prefs_check>' '${tutorial_data}/prefs.db' buyed_plane=2 merged_plane=1 runned_plane=1 returned_plane=1")
set_tests_properties(tutorial_script PROPERTIES TIMEOUT 180)

# Offline earnings across two real starts with --now: the mid-game field (five planes flying,
# 14052187 coins a second on the runway) quits at T + 2 s and starts again three hours later. The
# dialog pays at once for two hours (the cap) at 50 %: 14052187 x 3600 = 50587873200 coins, on top
# of the 38640000000 the field had and the 39139214 that the planes' first pass over the finish
# line pays in the two short runs (the part of a lap each flew since its take-off).
set(offline_data ${CMAKE_CURRENT_BINARY_DIR}/offline_restart_data)
add_test(NAME offline_restart
  COMMAND sh -c "rm -rf '${offline_data}' && mkdir -p '${offline_data}' && \
'$<TARGET_FILE:field_demo>' --data-dir '${offline_data}' midgame && \
'$<TARGET_FILE:aerodrome>' --headless --dt 0.0166667 --size 540x960 --data-dir '${offline_data}' --now 1767225600 --seconds 2 && \
'$<TARGET_FILE:aerodrome>' --headless --dt 0.0166667 --size 540x960 --data-dir '${offline_data}' --now 1767236400 --seconds 3 && \
'$<TARGET_FILE:tutorial_prefs_check>' '${offline_data}/prefs.db' TotalCoin==89267012414")
set_tests_properties(offline_restart PROPERTIES TIMEOUT 180)
