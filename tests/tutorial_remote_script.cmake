# The tutorial played by keys alone, as with a TV remote (tests/scripts/tutorial_remote.jsonl), from a
# fresh data directory: OK shows the focus on the buy button and buys twice; the tutorial then puts
# the focus on each plane to pick up: OK lifts it, Left carries it onto its twin, OK merges; OK closes
# the new-plane celebration; OK lifts the plane, Right Right carries it to the runway, OK sends it;
# OK on its ghost calls it back. The run must end with every step's flag set, as the touch play-through
# (tutorial_script.cmake, which builds tutorial_prefs_check) does. As there, the desktop plug-in runs
# with its defaults (no interstitial during a new player's tutorial).
set(tutorial_remote_data ${CMAKE_CURRENT_BINARY_DIR}/tutorial_remote_script_data)
add_test(NAME tutorial_remote_script
  COMMAND sh -c "rm -rf '${tutorial_remote_data}' && mkdir -p '${tutorial_remote_data}' && \
'$<TARGET_FILE:aerodrome>' --headless --dt 0.0166667 --size 540x960 --lang en --data-dir '${tutorial_remote_data}' \
--script '${CMAKE_CURRENT_SOURCE_DIR}/scripts/tutorial_remote.jsonl' --seconds 30 && \
'$<TARGET_FILE:tutorial_prefs_check>' '${tutorial_remote_data}/prefs.db' buyed_plane=2 merged_plane=1 runned_plane=1 returned_plane=1")
set_tests_properties(tutorial_remote_script PROPERTIES TIMEOUT 180)
