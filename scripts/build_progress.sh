#!/usr/bin/env bash
# Builds one program of the tree and tells its progress in a few lines: one line as each stage starts
# (the platform code, the engine, the game, the art and sounds, the program itself) with the share of
# the build done, and one at the end. Warnings and errors come through whole; what the art and sound
# generators say of their work does not. On a terminal the percentage also counts up in place.
#   scripts/build_progress.sh BUILD_DIR TARGET JOBS
set -uo pipefail
dir=$1 target=$2 jobs=$3
start=$(date +%s)
tty=0
[ -t 1 ] && tty=1
cmake --build "$dir" -j "$jobs" --target "$target" -- --no-print-directory 2>&1 | awk -v tty="$tty" -v target="$target" '
function stage(t) {
  if (t == target) return "linking " target
  if (t ~ /^engine/) return "building the engine"
  if (t ~ /^game/) return "building the game"
  if (t ~ /^(platform|services|account_service|game_service|update_service|server_ws)/) return "building the platform code"
  return "making the art, sounds and configuration"
}
function say(line) {
  if (tty && shown) printf "\r\033[K"
  print line
  fflush()
  shown = 0
}
# The lines between two progress lines: a compiler diagnostic, make reporting a failure, or a tool
# telling what it made. Only the first two are shown, whole.
function flush(   i) {
  if (held && alarm) for (i = 1; i <= held; i++) say(block[i])
  held = 0
  alarm = 0
}
# "[ 42%] Building CXX object game/CMakeFiles/game_screens.dir/screens/shop.cpp.o",
# "[ 43%] Linking CXX static library libgame_screens.a", "[ 44%] Built target game_screens"
/^\[ *[0-9]+%\] / {
  flush()
  pct = $0; sub(/^\[ */, "", pct); sub(/%\].*/, "", pct)
  rest = $0; sub(/^\[ *[0-9]+%\] /, "", rest)
  if (rest ~ /^Built target /) next
  t = ""
  if (match(rest, /CMakeFiles\/[^\/]+\.dir/)) {
    t = substr(rest, RSTART + 11, RLENGTH - 15)
  } else if (rest ~ /^Linking /) {
    t = $NF; sub(/.*\//, "", t); sub(/^lib/, "", t); sub(/\.a$/, "", t)
  }
  s = stage(t)
  work = 1
  if (!(s in seen)) { seen[s] = 1; say(sprintf("[%3d%%] %s", pct, s)) }
  else if (tty) { printf "\r\033[K[%3d%%] %s", pct, s; fflush(); shown = 1 }
  next
}
/^(gmake|make)(\[[0-9]+\])?: (Entering|Leaving) directory/ { next }
{
  block[++held] = $0
  if ($0 ~ /[Ww]arning|[Ee]rror|\*\*\*/) alarm = 1
}
END {
  flush()
  if (tty && shown) printf "\r\033[K"
  exit work ? 0 : 10
}'
codes=("${PIPESTATUS[@]}")
if [ "${codes[0]}" -ne 0 ]; then
  echo "$target: the build failed (status ${codes[0]})" >&2
  exit "${codes[0]}"
fi
if [ "${codes[1]}" -eq 10 ]; then
  echo "[100%] $target is up to date"
else
  echo "[100%] $target built in $(( $(date +%s) - start )) s"
fi
