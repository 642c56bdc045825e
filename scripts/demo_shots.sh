#!/usr/bin/env bash
# Writes every demonstration screenshot of the game into one folder, from a built tree (the feature
# dialogs by their demonstration scenes, see game/demo/feature_demo_scene.cpp).
#   scripts/demo_shots.sh [OUT]        (default OUT: build/shots; BUILD=build/release by default)
# Build first with `make release` (or point BUILD at another build directory).
set -euo pipefail
build=${BUILD:-build/release}
out=${1:-build/shots}
bin="$build/bin/aerodrome"
demo="$build/tools/field_demo/field_demo"
[ -x "$bin" ] || { echo "no $bin: run make release first" >&2; exit 1; }
[ -x "$demo" ] || { echo "no $demo: run make release first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes="1080x1920 1080x2400 1536x2048"

# run NAME SIZE SECONDS [extra args…]: a fresh data directory each time unless DATA is set.
run() {
  local name=$1 size=$2 seconds=$3; shift 3
  local data=${DATA:-$(mktemp -d "$work/data.XXXX")}
  "$bin" --headless --dt 0.0166667 --size "$size" --data-dir "$data" --seconds "$seconds" \
    --screenshot "$out/$name.png" "$@" > "$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; exit 1; }
  echo "$out/$name.png"
}

# seed STATE: a data directory holding a mid-game field or an owed level-up bonus.
seed() {
  local data
  data=$(mktemp -d "$work/seed.XXXX")
  "$demo" --data-dir "$data" "$1" > /dev/null
  echo "$data"
}

tap() {  # a script that taps design point (x, y) at time t, for each "t x y" triple given
  local file
  file=$(mktemp "$work/tap.XXXX.jsonl")
  while [ $# -ge 3 ]; do
    printf '{"t":%s,"down":[%s,%s]}\n{"t":%s,"up":[%s,%s]}\n' "$1" "$2" "$3" "$(awk "BEGIN { print $1 + 0.05 }")" "$2" "$3" >> "$file"
    shift 3
  done
  echo "$file"
}

run gallery 540x960 1 --scene Gallery
for size in 1080x1920 1080x2400; do run "dialog_$size" "$size" 1 --scene DialogDemo; done

for size in $sizes; do
  run "home_fresh_$size" "$size" 2
  DATA=$(seed midgame) run "home_midgame_$size" "$size" 3.5
  DATA=$(seed lategame) run "home_lategame_$size" "$size" 3.5
  DATA=$(seed levelup) run "home_levelup_$size" "$size" 3.5
  run "shop_planes_$size" "$size" 2.6 --scene ShopDemo
  run "shop_airlines_$size" "$size" 2.6 --scene ShopDemo --script "$(tap 1.8 766 330)"
  run "career_$size" "$size" 2.6 --scene CareerDemo
  run "merge_$size" "$size" 2.6 --scene MergeDemo
done

# The home screen and the shop in every language (1080 x 1920; the shop opens from the ShopButton).
for lang in en fr vi zh zht; do
  DATA=$(seed midgame) run "home_$lang" 1080x1920 3 --lang "$lang"
  DATA=$(seed midgame) run "shop_$lang" 1080x1920 3 --lang "$lang" --script "$(tap 1.0 268 1650)"
  DATA=$(seed midgame) run "settings_$lang" 1080x1920 3 --lang "$lang" --script "$(tap 1.0 972 1650 1.8 770 410)"
done

# Remote play (keys only) at a TV's landscape size and in portrait: the focus on the field, a plane
# carried, a dialog opened by keys with its focus, the shop's list scrolled by keys, the tutorial's
# remote pointer.
keys() {  # a script pressing each "t key" pair given
  local file
  file=$(mktemp "$work/keys.XXXX.jsonl")
  while [ $# -ge 2 ]; do
    printf '{"t":%s,"key":"%s"}\n' "$1" "$2" >> "$file"
    shift 2
  done
  echo "$file"
}
for size in 1920x1080 1080x1920; do
  DATA=$(seed midgame) run "remote_field_$size" "$size" 3.2 --script "$(keys 2 Up 2.2 Up 2.4 Up 2.6 Left)"
  DATA=$(seed midgame) run "remote_carry_$size" "$size" 3.6 --script "$(keys 2 Up 2.2 Up 2.4 Up 2.6 Left 2.8 OK 3 Up)"
  DATA=$(seed midgame) run "remote_dialog_$size" "$size" 4.2 --script "$(keys 2 Right 2.2 Right 2.4 Right 2.6 OK)"
  DATA=$(seed midgame) run "remote_shop_$size" "$size" 5.4 \
    --script "$(keys 2 Left 2.2 Left 2.4 OK 3.5 Down 3.7 Down 3.9 Down 4.1 Down 4.3 Down 4.5 Down)"
  run "remote_tutorial_$size" "$size" 3.5 --script "$(keys 1 OK 1.2 OK 1.5 OK)"
done
# The TV layout at the three TV sizes (design space 3413 x 1920 at 16:9): the home screen fresh (the tutorial), mid-game, late game and
# with the level-up dialog, the shop, career, settings, a feature dialog, remote play with the focus on
# a plane and on a shop tab, and the arcade mode started by keys (its prompt for the remote).
for size in 1920x1080 1280x720 3840x2160; do
  run "tv_home_fresh_$size" "$size" 2
  DATA=$(seed midgame) run "tv_home_midgame_$size" "$size" 3.5
  DATA=$(seed lategame) run "tv_home_lategame_$size" "$size" 3.5
  DATA=$(seed levelup) run "tv_home_levelup_$size" "$size" 3.5
  run "tv_shop_$size" "$size" 2.6 --scene ShopDemo
  run "tv_career_$size" "$size" 2.6 --scene CareerDemo
  run "tv_settings_$size" "$size" 2.6 --scene CareerDemo --script "$(tap 1.8 1700 356)"
  run "tv_merge_$size" "$size" 2.6 --scene MergeDemo
  run "tv_feature_OfflineDemo_$size" "$size" 2.2 --scene OfflineDemo
  run "tv_feature_GiftBoxPlanesVideo_$size" "$size" 2.2 --scene GiftBoxPlanesVideo
  DATA=$(seed midgame) run "tv_remote_plane_$size" "$size" 3.2 --script "$(keys 2 Up 2.2 Up 2.4 Up 2.6 Left)"
  run "tv_remote_shoptab_$size" "$size" 3.4 --scene ShopDemo --script "$(keys 2 Up 2.2 Up 2.4 Up 2.6 Left)"
  run "tv_remote_tutorial_$size" "$size" 3.5 --script "$(keys 1 OK 1.2 OK 1.5 OK)"
  run "tv_arcade_$size" "$size" 2.5 --scene Game --script "$(keys 1.5 Right)"
done

# The feature dialogs in each of their offers, the boxes on the field and the speed button counting down.
features="GiftBoxSpeedFree GiftBoxSpeedVideo GiftBoxPlanesVideo GiftBoxPlanesRuby OfflineDemo SpeedDemo SpeedIdleDemo
  UpgradeBuyDemo UpgradeMergeDemo RubyDemo RubyWaitDemo BoxesDemo"
for size in 1080x1920 1080x2400; do
  for scene in $features; do run "feature_${scene}_$size" "$size" 2.2 --scene "$scene"; done
done
for lang in en fr vi zh zht; do
  for scene in GiftBoxPlanesVideo OfflineDemo SpeedDemo UpgradeBuyDemo RubyWaitDemo; do
    run "feature_${scene}_$lang" 1080x1920 2.2 --scene "$scene" --lang "$lang"
  done
done
# The level badges on a mid-game field at the smallest size.
DATA=$(seed midgame) run "badges_540x960" 540x960 3.5
# A rewarded video on the ruby screen: the desktop plug-in's card playing, then the rubies and the countdown.
watch="$work/watch.jsonl"
printf '{"t":1.5,"down":[540,1300]}\n{"t":1.55,"up":[540,1300]}\n{"t":4,"screenshot":"%s"}\n' "$out/ruby_video_playing.png" > "$watch"
run ruby_video_rewarded 1080x1920 18 --scene RubyDemo --script "$watch"
