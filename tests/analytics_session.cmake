# A session played by tests/scripts/analytics_session.jsonl from a fresh data directory: the
# tutorial (two planes bought and merged, a lap), two more planes bought and merged, one sold. The
# analytics file must hold the session start, four quick buys, one sale and the session end (event
# names are written as JSON escapes: 快速购买 and 飞机出售). The desktop plug-in runs with its defaults,
# which show a new player no interstitial in the first three minutes of play.
set(analytics_data ${CMAKE_CURRENT_BINARY_DIR}/analytics_session_data)
set(analytics_file ${analytics_data}/analytics.jsonl)
add_test(NAME analytics_session
  COMMAND sh -c "rm -rf '${analytics_data}' && mkdir -p '${analytics_data}' && \
'$<TARGET_FILE:aerodrome>' --headless --dt 0.0166667 --size 540x960 --lang en --data-dir '${analytics_data}' \
--script '${CMAKE_CURRENT_SOURCE_DIR}/scripts/analytics_session.jsonl' --seconds 40 --now 1767258000 && \
grep -q '\"kind\":\"session_start\"' '${analytics_file}' && \
test $(grep -c -F '\"name\":\"\\u5FEB\\u901F\\u8D2D\\u4E70\"' '${analytics_file}') -eq 4 && \
test $(grep -c -F '\"name\":\"\\u98DE\\u673A\\u51FA\\u552E\"' '${analytics_file}') -eq 1 && \
tail -n 1 '${analytics_file}' | grep -q '\"kind\":\"session_end\"'")
set_tests_properties(analytics_session PROPERTIES TIMEOUT 180)
