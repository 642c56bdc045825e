# The game's start refuses what it cannot use, saying why, before it sets anything up.
# An unknown scene: status 2 and the list of the scenes there are.
add_test(NAME start_unknown_scene_lists_the_scenes
  COMMAND sh -c "out=$('$<TARGET_FILE:aerodrome>' --headless --frames 1 --data-dir '${CMAKE_CURRENT_BINARY_DIR}/unknown_scene_data' --scene Bogus 2>&1); \
status=$?; echo \"$out\"; [ $status -eq 2 ] && echo \"$out\" | grep -q 'no scene named \"Bogus\"' && \
echo \"$out\" | grep -q 'Splash' && echo \"$out\" | grep -q 'Gallery'")
# A broken script: status 2 with its file and line, and no data directory, screenshot or tree written.
set(bad_script_data ${CMAKE_CURRENT_BINARY_DIR}/bad_script_data)
add_test(NAME start_bad_script_writes_nothing
  COMMAND sh -c "rm -rf '${bad_script_data}' '${bad_script_data}.json' && \
printf '%s\\n' '{\"t\":0.5,\"down\":[100,200]}' 'not json' > '${bad_script_data}.json' && \
out=$('$<TARGET_FILE:aerodrome>' --headless --seconds 1 --lang fr --data-dir '${bad_script_data}/dir' \
--script '${bad_script_data}.json' --screenshot '${bad_script_data}/shot.png' --dump-tree '${bad_script_data}/tree.json' 2>&1); \
status=$?; echo \"$out\"; rm -f '${bad_script_data}.json'; \
[ $status -eq 2 ] && echo \"$out\" | grep -q 'bad_script_data.json:2' && [ ! -e '${bad_script_data}' ]")
# A machine without a sound card: the game says so in one log line, and the sound library's own
# reports of its device search stay out of the output. (With a sound card the device opens, in one
# line too.) The dummy window driver stands in for a display.
add_test(NAME start_without_sound_device_says_it_once
  COMMAND sh -c "rm -rf '${CMAKE_CURRENT_BINARY_DIR}/no_sound_data' && \
out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa '$<TARGET_FILE:aerodrome>' --frames 3 \
--data-dir '${CMAKE_CURRENT_BINARY_DIR}/no_sound_data' 2>&1); status=$?; echo \"$out\"; \
[ $status -eq 0 ] && [ $(echo \"$out\" | grep -c 'Audio:') -eq 1 ] && ! echo \"$out\" | grep -q 'ALSA lib'")
