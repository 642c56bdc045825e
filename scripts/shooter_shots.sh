#!/usr/bin/env bash
# Screenshots of the arcade mode: every weapon pattern in play, the laser, explosions, slow motion,
# the game-over panel and the way back to the airfield, at 1080 x 1920 and 1080 x 2400.
#   scripts/shooter_shots.sh [OUT]     (default OUT: build/shots/shooter; BUILD=build/release by default)
#   scripts/shooter_shots.sh --checks [OUT]  only the way back (tests/scripts/demo/way_back.jsonl, which
#                                      taps by name and checks each step), at a small phone size
set -euo pipefail
checks=0
if [ "${1:-}" = "--checks" ]; then checks=1; shift; fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD:-build/release}" 2>/dev/null && pwd) || { echo "no ${BUILD:-build/release}: run make release first" >&2; exit 1; }
out=${1:-build/shots/shooter}
bin="$build/bin/aerodrome"
demo="$build/tools/field_demo/field_demo"
[ -x "$bin" ] && [ -x "$demo" ] || { echo "no $bin or $demo: run make release first" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A finger that goes down at `from` seconds, sweeps from side to side until `until`, and optionally
# lifts then; screenshots at the given times go to $out/<name>_<size>_<t>.png.
sweep() {  # sweep FILE FROM UNTIL LIFT(0/1) NAME SIZE SHOT_TIMES...
  local file=$1 from=$2 until=$3 lift=$4 name=$5 size=$6; shift 6
  python3 - "$file" "$from" "$until" "$lift" "$out/${name}_${size}" "$@" <<'PY'
import json, math, sys
file, t0, t1, lift, prefix = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4] == "1", sys.argv[5]
shots = [float(s) for s in sys.argv[6:]]
ev = [{"t": t0, "down": [540, 1500]}]
t = t0 + 0.2
while t < t1:
    ev.append({"t": round(t, 2), "move": [round(540 + 300 * math.sin((t - t0) * 0.8)), round(1460 - 60 * math.sin((t - t0) * 0.37))]})
    t += 0.2
if lift:
    ev.append({"t": t1, "up": [540, 1460]})
for s in shots:
    ev.append({"t": s, "screenshot": f"{prefix}_{s:g}.png"})
ev.sort(key=lambda e: e["t"])
open(file, "w").write("\n".join(json.dumps(e) for e in ev) + "\n")
PY
}

run() {  # run SIZE SECONDS SCRIPT [args…]: a script's own screenshots ("x.png") land in OUT as x_SIZE.png
  local size=$1 seconds=$2 script=$3; shift 3
  local data here shot
  data=$(mktemp -d "$work/data.XXXX")
  here=$(mktemp -d "$work/run.XXXX")
  "$demo" --data-dir "$data" lategame > /dev/null
  (cd "$here" && "$bin" --headless --dt 0.0166667 --size "$size" --data-dir "$data" --seconds "$seconds" \
    --script "$script" "$@") > "$work/run.log" 2>&1 || {
    echo "$(basename "$script") at $size failed:" >&2
    grep -E '^\[E\]|aerodrome:' "$work/run.log" >&2 || cat "$work/run.log" >&2
    exit 1
  }
  for shot in "$here"/*.png; do
    [ -e "$shot" ] && mv "$shot" "$out/$(basename "$shot" .png)_$size.png"
  done
  return 0
}

# In from the career dialog, a round, the back key, and the airfield again, each step checked.
if [ "$checks" = 1 ]; then
  run 540x960 13 "$root/tests/scripts/demo/way_back.jsonl"
  ls "$out"
  exit 0
fi

for size in 1080x1920 1080x2400; do
  for pattern in Single Twin Triple Six Homing Laser; do
    sweep "$work/s.jsonl" 1 9 0 "weapon_$pattern" "$size" 5 7.5
    run "$size" 8 "$work/s.jsonl" --scene "ArcadeDemo$pattern"
  done
  # Slow motion: the finger lifts at 6 s.
  sweep "$work/s.jsonl" 1 6 1 slow_motion "$size" 6.5
  run "$size" 7 "$work/s.jsonl" --scene ArcadeDemoSix
  # Explosions: a close series while the six-way guns clear the sky.
  sweep "$work/s.jsonl" 1 14 0 explosion "$size" 10 10.25 10.5 10.75 11 11.25 11.5 11.75 12 12.25 12.5
  run "$size" 13 "$work/s.jsonl" --scene ArcadeDemoTriple
  # A round nobody steers ends when the third enemy rams the plane: the game-over panel.
  printf '{"t":0.5,"screenshot":"%s"}\n' "$out/game_start_$size.png" > "$work/idle.jsonl"
  run "$size" 120 "$work/idle.jsonl" --scene Game --screenshot "$out/game_over_$size.png"
  run "$size" 13 "$root/tests/scripts/demo/way_back.jsonl"
done
ls "$out"
