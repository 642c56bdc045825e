#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Idempotent: when everything is present it never touches apt.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config make git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libssl-dev openssl libboost-dev libcpp-httplib-dev
  nettle-dev uuid-dev libqrencode-dev libsqlite3-dev libcairo2-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  rapidjson-dev nlohmann-json3-dev libpixman-1-dev
  fonts-comfortaa fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth ccache chromium
  libnotify4
  clang libclang-rt-14-dev
  libargon2-dev
)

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
