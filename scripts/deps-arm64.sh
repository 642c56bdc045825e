#!/usr/bin/env bash
# Installs what the arm64 build and its emulated tests need on top of scripts/deps.sh: the cross
# compiler, the user-mode emulator and the arm64 builds of the libraries the game and the services
# link (AERO_CROSS_ARCH=armhf: the same for 32-bit ARM). Idempotent: when everything is present it
# never touches apt.
set -euo pipefail

ARCH=${AERO_CROSS_ARCH:-arm64}
case "$ARCH" in
  arm64) TOOLS=(crossbuild-essential-arm64 qemu-user) ;;
  armhf) TOOLS=(crossbuild-essential-armhf qemu-user) ;;
  *) echo "deps-arm64: unknown architecture $ARCH" >&2; exit 2 ;;
esac

# The target's libraries (the build machine's generators and tests come from scripts/deps.sh).
LIBS=(
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libssl-dev libboost-dev libcpp-httplib-dev
  nettle-dev uuid-dev libqrencode-dev libsqlite3-dev libargon2-dev
  libgtest-dev libgmock-dev
)

# The mixer's synthesizer wants one of two JACK client libraries; the target's must be the one the
# build machine has (the other would replace it there).
if dpkg-query -W -f='${Status}' libjack-jackd2-dev 2>/dev/null | grep -q 'install ok installed'; then
  LIBS+=(libjack-jackd2-dev)
else
  LIBS+=(libjack-dev)
fi

missing=()
for p in "${TOOLS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
for p in "${LIBS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p:$ARCH" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p:$ARCH")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps-arm64: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx "$ARCH"; then
  $SUDO dpkg --add-architecture "$ARCH"
fi
$SUDO apt-get update -qq
# The target's -dev packages sit beside the build machine's (same version, Multi-Arch: same); a
# plan that would remove any installed package instead is refused rather than carried out.
$SUDO apt-get install -y -qq --no-install-recommends --no-remove "${missing[@]}"
