#!/usr/bin/env bash
# The hot-update demonstration: a patch set that changes the home screen's buy tip, the client
# configuration's "Version" and the music (a large file, so that the progress card shows) is built
# with make_patch and served by aerodrome-services on a free loopback port; the game finds it,
# downloads it, verifies it and restarts into it.
#
#   scripts/demo_update.sh [BUILD_DIR] [OUT]    (defaults: build/release, build/shots/updates)
#
# OUT receives before.png (offline), frames/ (one screenshot every 0.05 s of the patched run),
# after.png, tree.json, game.log and services.log. It checks what it shows: the packaged tip and
# version before, the download and the restart in the log, the patched tip and version after (and
# exits 1 with the reason when one is missing). FRAMES=N takes N screenshots (80).
set -euo pipefail
BUILD=${1:-build/release}
OUT=${2:-build/shots/updates}
BIN=$BUILD/bin
ENCRYPT=$BUILD/tools/client_config/encrypt_config
for b in "$BIN/aerodrome" "$BIN/aerodrome-services" "$BIN/make_patch" "$ENCRYPT"; do
  [ -x "$b" ] || { echo "demo_update: $b is missing; build first" >&2; exit 1; }
done
WORK=$(mktemp -d)
SERVICES_PID=
cleanup() {
  [ -n "$SERVICES_PID" ] && kill "$SERVICES_PID" 2>/dev/null && wait "$SERVICES_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$OUT/frames" "$WORK/src/Resources/en" "$WORK/src/Resources/Audio" "$WORK/src/StreamingAssets"
rm -f "$OUT"/frames/*.png

# The patch input, laid out like the game's assets.
sed 's/"Tap here to buy a plane"/"New: tap to buy a plane!"/' \
  assets/Resources/en/UIPrefabText.json > "$WORK/src/Resources/en/UIPrefabText.json"
cp "$BUILD/assets/Resources/Audio/MainMusic.wav" "$WORK/src/Resources/Audio/"
sed 's/"Version": *"[^"]*"/"Version": "1.0.1"/' assets/ClientConfig/Config.json > "$WORK/Config.plain.json"
"$ENCRYPT" "$WORK/Config.plain.json" "$BUILD/assets/Resources/DESKey.json" \
  "$WORK/src/StreamingAssets/Config.json"
VERSION_CODE=$(sed -n 's/.*"VersionCode": *\([0-9]*\).*/\1/p' assets/ClientConfig/Config.json)
"$BIN/make_patch" --from "$WORK/src" --root "$WORK/root" --version-code "$VERSION_CODE" --info "Spring update"

"$BIN/aerodrome-services" --root "$WORK/root" --port 0 > "$WORK/services.out" 2> "$OUT/services.log" &
SERVICES_PID=$!
# A sanitized build on a busy machine can take a while to start: up to 30 s, and only while it runs.
for _ in $(seq 600); do
  grep -q "listening on" "$WORK/services.out" 2>/dev/null && break
  kill -0 "$SERVICES_PID" 2>/dev/null || break
  sleep 0.05
done
URL=$(sed -n 's/.*listening on \([^ ]*\) .*/\1/p' "$WORK/services.out")
[ -n "$URL" ] || { echo "demo_update: the services did not start (see $OUT/services.log)" >&2; exit 1; }
echo "demo_update: services at $URL"

GAME=("$BIN/aerodrome" --headless --size 1080x1920 --dt 0.05)
# Before: the packaged game, offline.
"${GAME[@]}" --data-dir "$WORK/before" --seconds 2 --screenshot "$OUT/before.png" \
  --dump-tree "$WORK/before.json" > "$WORK/before.log" 2>&1 || { cat "$WORK/before.log" >&2; exit 1; }
# The patched run: a screenshot every 0.05 s through the download and the restart.
: > "$WORK/shots.jsonl"
# Times as the script reader takes them: "0.05", never ".05".
awk -v n="${FRAMES:-80}" -v out="$OUT" \
  'BEGIN { for (i = 1; i <= n; i++) printf "{\"t\":%.2f,\"screenshot\":\"%s/frames/%03d.png\"}\n", i * 0.05, out, i }' \
  > "$WORK/shots.jsonl"
STATUS=0
"${GAME[@]}" --data-dir "$WORK/data" --services "$URL" --seconds 6 --script "$WORK/shots.jsonl" \
  --screenshot "$OUT/after.png" --dump-tree "$OUT/tree.json" > "$OUT/game.log" 2>&1 || STATUS=$?
kill "$SERVICES_PID"; wait "$SERVICES_PID" 2>/dev/null || true; SERVICES_PID=

PACKAGED=$(sed -n 's/.*"Version": *"\([^"]*\)".*/\1/p' assets/ClientConfig/Config.json)
fail() { echo "demo_update: $1" >&2; exit 1; }
[ "$STATUS" -eq 0 ] || fail "the patched run exited with $STATUS (see $OUT/game.log)"
grep -q '"text":"Tap here to buy a plane"' "$WORK/before.json" || fail "before: the packaged buy tip is not shown"
grep -q "\"text\":\"ver:$PACKAGED.0\"" "$WORK/before.json" || fail "before: the label is not ver:$PACKAGED.0"
grep -q "Update Finished" "$OUT/game.log" || fail "the patch was not installed (see $OUT/game.log)"
grep -q '"text":"New: tap to buy a plane!"' "$OUT/tree.json" || fail "after: the patched buy tip is not shown"
grep -q '"text":"ver:1.0.1.1"' "$OUT/tree.json" || fail "after: the label is not ver:1.0.1.1"
SHOTS=$(find "$OUT/frames" -name '*.png' | wc -l)
[ "$SHOTS" -eq "${FRAMES:-80}" ] || fail "$SHOTS of ${FRAMES:-80} screenshots were written"
[ -s "$OUT/before.png" ] && [ -s "$OUT/after.png" ] || fail "before.png or after.png is missing"
echo "demo_update: before ver:$PACKAGED.0, after ver:1.0.1.1 with the patched tip; wrote $OUT"
