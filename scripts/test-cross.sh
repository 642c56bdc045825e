#!/usr/bin/env bash
# The cross build and its tests under the user-mode emulator: scripts/test-cross.sh [arm64|armhf]
# (make test-arm64 runs it after scripts/deps-arm64.sh).
#  1. the build machine's tree (build/release-tests, as make test-release configures it): the
#     generators the cross build runs, and the native game for the reference screenshots;
#  2. the cross build in build/<arch> (Release: game, services, tests), its generated art, sounds
#     and configuration made by the native generators (not the end-to-end and reliability programs,
#     which start the programs as child processes: AERO_PROCESS_TESTS is off in a cross build);
#  3. under the emulator: every unit test program and the in-process screen tests
#     (ctest -L 'unit|integration'), the scripted tutorial
#     play-through (the tutorial_script test), two screens against the native ones, and
#     aerodrome-services answering an update check on a free loopback port.
# AERO_CROSS_QUICK=1 stops after the unit tests and the play-through.
# The last line is "<arch>: N passed, M failed" over the tests and the checks; a line before it
# counts and names the skipped tests, when there are any ("<arch>: K skipped: Suite.Name").
set -uo pipefail
cd "$(dirname "$0")/.."

ARCH=${1:-arm64}
JOBS=${JOBS:-3}
case "$ARCH" in
  arm64) TOOLCHAIN=cmake/toolchain-aarch64.cmake; EMULATOR=qemu-aarch64 ;;
  armhf) TOOLCHAIN=cmake/toolchain-armhf.cmake; EMULATOR=qemu-arm ;;
  *) echo "test-cross: unknown architecture $ARCH" >&2; exit 2 ;;
esac
HOST=build/release-tests
TARGET=build/$ARCH
CHECKS=$TARGET/checks
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

passed=0
failed=0
skipped=0
skippedNames=""
finish() {
  # A skipped test is neither passed nor failed: its own line, before the last one.
  if [ "$skipped" -gt 0 ]; then echo "$ARCH: $skipped skipped:$skippedNames"; fi
  echo "$ARCH: $passed passed, $failed failed"
  [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
  exit $?
}
check() {  # check NAME COMMAND...: one check, counted
  local name=$1
  shift
  if "$@"; then
    echo "check $name: passed"
    passed=$((passed + 1))
  else
    echo "check $name: FAILED"
    failed=$((failed + 1))
  fi
}
step() { echo "== $ARCH: $* ($(date -u +%H:%M:%S))"; }

step "native generators and game in $HOST"
cmake -S . -B "$HOST" -DCMAKE_BUILD_TYPE=Release -DAERO_TESTS=ON -DAERO_BENCH=ON > /dev/null || { failed=1; finish; }
cmake --build "$HOST" -j "$JOBS" --target aerodrome field_demo gen_art gen_sound gen_pixel_cache encrypt_config \
  -- --no-print-directory > "$HOST/cross-host.log" 2>&1 || { tail -40 "$HOST/cross-host.log"; failed=1; finish; }

step "cross build in $TARGET"
cmake --no-warn-unused-cli -S . -B "$TARGET" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
  -DAERO_TESTS=ON -DAERO_BENCH=OFF -DAERO_HOST_TOOLS="$PWD/$HOST" > /dev/null || { failed=1; finish; }
if ! cmake --build "$TARGET" -j "$JOBS" -- --no-print-directory > "$TARGET/build.log" 2>&1; then
  grep -E "error|Error" "$TARGET/build.log" | head -40
  failed=1
  finish
fi
if command -v file > /dev/null; then file -b "$TARGET/bin/aerodrome"; fi

# Counts from a ctest summary ("97% tests passed, 3 tests failed out of 100"), which counts a
# skipped test among the passed ones; the skipped ones are listed under "did not run" as
# "  12 - Suite.Name (Skipped)".
count_ctest() {
  local line total bad skip names
  line=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$1" | tail -1)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    return
  fi
  bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<< "$line")
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<< "$line")
  names=$(sed -nE 's/^[[:space:]]*[0-9]+ - (.+) \(Skipped\)$/\1/p' "$1")
  skip=0
  [ -n "$names" ] && skip=$(wc -l <<< "$names")
  passed=$((passed + total - bad - skip))
  failed=$((failed + bad))
  skipped=$((skipped + skip))
  [ -n "$names" ] && skippedNames="$skippedNames $(tr '\n' ' ' <<< "$names" | sed 's/ $//')"
  return 0
}

step "unit and integration tests under $EMULATOR"
(cd "$TARGET" && ctest --output-on-failure -j "$JOBS" -L 'unit|integration' --timeout 1800) > "$TARGET/unit.log" 2>&1
grep -E "^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Timeout|Exception|Not Run)" "$TARGET/unit.log" | head -40
tail -3 "$TARGET/unit.log"
count_ctest "$TARGET/unit.log"

step "tutorial play-through under $EMULATOR"
(cd "$TARGET" && ctest --output-on-failure -R '^tutorial_script$') > "$TARGET/tutorial.log" 2>&1
tail -3 "$TARGET/tutorial.log"
count_ctest "$TARGET/tutorial.log"

if [ "${AERO_CROSS_QUICK:-0}" = 1 ]; then finish; fi

rm -rf "$CHECKS"
mkdir -p "$CHECKS"

# A screen drawn by both builds on the same fixed clock: screen NAME [FIELD_DEMO_STATE]. The state
# (field_demo) is written by each build's own tool.
screen() {
  local name=$1 state=${2:-} shot=(--headless --dt 0.0166667 --frames 40 --now 1767225600 --lang en --size 540x960)
  mkdir -p "$CHECKS/$name-native" "$CHECKS/$name-$ARCH"
  if [ -n "$state" ]; then
    "$HOST/tools/field_demo/field_demo" --data-dir "$CHECKS/$name-native" "$state" > /dev/null &&
      $EMULATOR "$TARGET/tools/field_demo/field_demo" --data-dir "$CHECKS/$name-$ARCH" "$state" > /dev/null ||
      { echo "field_demo $state failed"; return 1; }
  fi
  "$HOST/bin/aerodrome" "${shot[@]}" --data-dir "$CHECKS/$name-native" --screenshot "$CHECKS/$name-native.png" \
    > "$CHECKS/$name-native.out" 2>&1 || { echo "the native game failed"; return 1; }
  $EMULATOR "$TARGET/bin/aerodrome" "${shot[@]}" --data-dir "$CHECKS/$name-$ARCH" \
    --screenshot "$CHECKS/$name-$ARCH.png" > "$CHECKS/$name-$ARCH.out" 2>&1 || { echo "the $ARCH game failed"; return 1; }
  $EMULATOR "$TARGET/bin/screen_compare" "$CHECKS/$name-native.png" "$CHECKS/$name-$ARCH.png"
}
step "screens against the native ones"
# The home screen of a new game, and a late field (the top plane levels, their large amounts).
check home_screen screen home
check late_field screen late lategame

# aerodrome-services on a free loopback port, asked whether there is an update for version 1.
update_check() {
  local out=$CHECKS/services.out pid port reply i
  $EMULATOR "$TARGET/bin/aerodrome-services" --root "$CHECKS/services" --port 0 --ws-port 0 > "$out" 2>&1 &
  pid=$!
  port=""
  for i in $(seq 1 300); do
    port=$(sed -nE 's|.*listening on http://127\.0\.0\.1:([0-9]+).*|\1|p' "$out")
    [ -n "$port" ] && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  if [ -z "$port" ]; then
    kill "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    cat "$out"
    return 1
  fi
  # The request by hand over bash's own TCP connection: no client needed on the machine.
  local body='P=%7B%22version%22%3A1%2C%22patchVersion%22%3A-1%2C%22appId%22%3A%22a%22%2C%22pkgType%22%3A%22apk%22%2C%22udid%22%3A%22u%22%7D'
  reply=$(
    exec 3<> "/dev/tcp/127.0.0.1/$port" || exit 1
    printf 'POST /api/update/check HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
      "$port" "${#body}" "$body" >&3
    timeout 60 cat <&3
  )
  kill "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
  echo "$reply" | head -1
  echo "$reply" | tail -1
  grep -q "^HTTP/1.1 200" <<< "$reply" && grep -q '"Type":0' <<< "$reply"
}
step "update check against aerodrome-services under $EMULATOR"
check update_check update_check

finish
