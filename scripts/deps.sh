#!/usr/bin/env bash
# Installs the Debian packages a command needs:
#   scripts/deps.sh play   what builds and runs the game and the local services (make play, make services)
#   scripts/deps.sh test   that and what the tests, the benchmarks and the tools need (make test and the
#                          rest; the default)
# Idempotent: when everything is present it never touches apt.
set -euo pipefail

PLAY_PACKAGES=(
  build-essential cmake pkg-config make git ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libssl-dev openssl libboost-dev libcpp-httplib-dev
  nettle-dev uuid-dev libqrencode-dev libsqlite3-dev libcairo2-dev libargon2-dev
  fonts-comfortaa fonts-dejavu-core fonts-wqy-microhei
  libnotify4
)
TEST_PACKAGES=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  rapidjson-dev nlohmann-json3-dev libpixman-1-dev
  xvfb xauth chromium
  clang libclang-rt-14-dev
)

set_name=${1:-test}
case "$set_name" in
  play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
  test) PACKAGES=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: scripts/deps.sh [play|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
