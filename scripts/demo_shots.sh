#!/usr/bin/env bash
# Writes every demonstration screenshot of the game into one folder, from a built tree (the feature
# dialogs by their demonstration scenes, see game/demo/feature_demo_scene.cpp).
#   scripts/demo_shots.sh [OUT]          (default OUT: build/shots; BUILD=build/release by default)
#   scripts/demo_shots.sh --checks [OUT] only the demonstrations played by the scripts in
#                                        tests/scripts/demo, at a small phone and a small TV size
# Build first with `make release` (or point BUILD at another build directory). The scripted
# demonstrations tap controls by name and check what each step showed: a control that moved or
# a step that showed something else stops the run with the script's file, line and reason.
set -euo pipefail
checks=0
if [ "${1:-}" = "--checks" ]; then checks=1; shift; fi
root=$(cd "$(dirname "$0")/.." && pwd)
demos="$root/tests/scripts/demo"
build=$(cd "${BUILD:-build/release}" 2>/dev/null && pwd) || { echo "no ${BUILD:-build/release}: run make release first" >&2; exit 1; }
out=${1:-build/shots}
bin="$build/bin/aerodrome"
demo="$build/tools/field_demo/field_demo"
[ -x "$bin" ] || { echo "no $bin: run make release first" >&2; exit 1; }
[ -x "$demo" ] || { echo "no $demo: run make release first" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes="1080x1920 1080x2400 1536x2048"

# run NAME SIZE SECONDS [extra args…]: a fresh data directory each time unless DATA is set. A
# script's own screenshots ("x.png") land in OUT as x_SIZE.png.
run() {
  local name=$1 size=$2 seconds=$3; shift 3
  local data=${DATA:-$(mktemp -d "$work/data.XXXX")}
  local here shot
  here=$(mktemp -d "$work/run.XXXX")
  (cd "$here" && "$bin" --headless --dt 0.0166667 --size "$size" --data-dir "$data" --seconds "$seconds" \
    --screenshot "$out/$name.png" "$@") > "$work/$name.log" 2>&1 || {
    echo "demonstration $name failed:" >&2
    grep -E '^\[E\]|aerodrome:' "$work/$name.log" >&2 || cat "$work/$name.log" >&2
    exit 1
  }
  echo "$out/$name.png"
  for shot in "$here"/*.png; do
    [ -e "$shot" ] || continue
    shot=$(basename "$shot" .png)
    mv "$here/$shot.png" "$out/${shot}_$size.png"
    echo "$out/${shot}_$size.png"
  done
}

# seed STATE: a data directory holding a mid-game field or an owed level-up bonus.
seed() {
  local data
  data=$(mktemp -d "$work/seed.XXXX")
  "$demo" --data-dir "$data" "$1" > /dev/null
  echo "$data"
}

# remote NAME SIZE: the remote demonstration's script for that screen's shape.
remote() {
  local w=${2%x*} h=${2#*x}
  if [ "$w" -gt "$h" ]; then echo "$demos/${1}_tv.jsonl"; else echo "$demos/$1.jsonl"; fi
}

if [ "$checks" = 1 ]; then
  for size in 540x960 960x540; do
    run "shop_airlines_$size" "$size" 2.6 --scene ShopDemo --script "$demos/shop_airlines.jsonl"
    DATA=$(seed midgame) run "shop_$size" "$size" 3 --script "$demos/shop.jsonl"
    DATA=$(seed midgame) run "settings_fr_$size" "$size" 3 --lang fr --script "$demos/settings.jsonl"
    run "career_settings_$size" "$size" 2.6 --scene CareerDemo --script "$demos/career_settings.jsonl"
    run "ruby_video_rewarded_$size" "$size" 18 --scene RubyDemo --script "$demos/ruby_video.jsonl"
    DATA=$(seed midgame) run "remote_field_$size" "$size" 3.2 --script "$(remote remote_field "$size")"
    DATA=$(seed midgame) run "remote_carry_$size" "$size" 3.6 --script "$(remote remote_carry "$size")"
    DATA=$(seed midgame) run "remote_dialog_$size" "$size" 4.2 --script "$(remote remote_dialog "$size")"
    DATA=$(seed midgame) run "remote_shop_$size" "$size" 5.4 --script "$(remote remote_shop "$size")"
    run "remote_tutorial_$size" "$size" 3.5 --script "$demos/remote_tutorial.jsonl"
  done
  run "tv_remote_shoptab_960x540" 960x540 3.4 --scene ShopDemo --script "$demos/remote_shoptab.jsonl"
  run "tv_arcade_960x540" 960x540 2.5 --scene Game --script "$demos/tv_arcade.jsonl"
  exit 0
fi

run gallery 540x960 1 --scene Gallery
for size in 1080x1920 1080x2400; do run "dialog_$size" "$size" 1 --scene DialogDemo; done

for size in $sizes; do
  run "home_fresh_$size" "$size" 2
  DATA=$(seed midgame) run "home_midgame_$size" "$size" 3.5
  DATA=$(seed lategame) run "home_lategame_$size" "$size" 3.5
  DATA=$(seed levelup) run "home_levelup_$size" "$size" 3.5
  run "shop_planes_$size" "$size" 2.6 --scene ShopDemo
  run "shop_airlines_$size" "$size" 2.6 --scene ShopDemo --script "$demos/shop_airlines.jsonl"
  run "career_$size" "$size" 2.6 --scene CareerDemo
  run "merge_$size" "$size" 2.6 --scene MergeDemo
done

# The home screen, the shop and the settings in every language (1080 x 1920).
for lang in en fr vi zh zht; do
  DATA=$(seed midgame) run "home_$lang" 1080x1920 3 --lang "$lang"
  DATA=$(seed midgame) run "shop_$lang" 1080x1920 3 --lang "$lang" --script "$demos/shop.jsonl"
  DATA=$(seed midgame) run "settings_$lang" 1080x1920 3 --lang "$lang" --script "$demos/settings.jsonl"
done

# Remote play (keys only) at a TV's landscape size and in portrait: the focus on the field, a plane
# carried, a dialog opened by keys with its focus, the shop's list scrolled by keys, the tutorial's
# remote pointer. The keys that reach a control differ between the layouts: each demonstration has a
# portrait script and a TV one ("_tv"), and each checks where its focus went.
for size in 1920x1080 1080x1920; do
  DATA=$(seed midgame) run "remote_field_$size" "$size" 3.2 --script "$(remote remote_field "$size")"
  DATA=$(seed midgame) run "remote_carry_$size" "$size" 3.6 --script "$(remote remote_carry "$size")"
  DATA=$(seed midgame) run "remote_dialog_$size" "$size" 4.2 --script "$(remote remote_dialog "$size")"
  DATA=$(seed midgame) run "remote_shop_$size" "$size" 5.4 --script "$(remote remote_shop "$size")"
  run "remote_tutorial_$size" "$size" 3.5 --script "$demos/remote_tutorial.jsonl"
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
  run "tv_settings_$size" "$size" 2.6 --scene CareerDemo --script "$demos/career_settings.jsonl"
  run "tv_merge_$size" "$size" 2.6 --scene MergeDemo
  run "tv_feature_OfflineDemo_$size" "$size" 2.2 --scene OfflineDemo
  run "tv_feature_GiftBoxPlanesVideo_$size" "$size" 2.2 --scene GiftBoxPlanesVideo
  DATA=$(seed midgame) run "tv_remote_plane_$size" "$size" 3.2 --script "$demos/remote_field_tv.jsonl"
  run "tv_remote_shoptab_$size" "$size" 3.4 --scene ShopDemo --script "$demos/remote_shoptab.jsonl"
  run "tv_remote_tutorial_$size" "$size" 3.5 --script "$demos/remote_tutorial.jsonl"
  run "tv_arcade_$size" "$size" 2.5 --scene Game --script "$demos/tv_arcade.jsonl"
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
# A rewarded video on the ruby screen: the desktop plug-in's card playing (ruby_video_playing_1080x1920),
# then the rubies and the countdown.
run ruby_video_rewarded 1080x1920 18 --scene RubyDemo --script "$demos/ruby_video.jsonl"
