# The arcade mode played by tests/scripts/shooter.jsonl on a mid-game field: the career dialog's Arcade
# tab, Play, a round of steering under the enemies, then the back key. The run must end on the home
# screen with a best score above 0 stored.
set(shooter_data ${CMAKE_CURRENT_BINARY_DIR}/shooter_script_data)
add_test(NAME shooter_script
  COMMAND sh -c "rm -rf '${shooter_data}' && mkdir -p '${shooter_data}' && \
'$<TARGET_FILE:field_demo>' --data-dir '${shooter_data}' midgame > /dev/null && \
'$<TARGET_FILE:aerodrome>' --headless --dt 0.0166667 --size 540x960 --lang en --data-dir '${shooter_data}' \
--script '${CMAKE_CURRENT_SOURCE_DIR}/scripts/shooter.jsonl' --seconds 26 --dump-tree '${shooter_data}/tree.json' && \
grep -q '\"HomeController\"' '${shooter_data}/tree.json' && \
'$<TARGET_FILE:tutorial_prefs_check>' '${shooter_data}/prefs.db' 'shooter_best_score>0'")
set_tests_properties(shooter_script PROPERTIES TIMEOUT 240)
