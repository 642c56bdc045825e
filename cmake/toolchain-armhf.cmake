# Cross build for 32-bit ARM Linux (hard-float, ARMv7 with NEON as the TV boxes have); otherwise as
# cmake/toolchain-aarch64.cmake.
set(AERO_CROSS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(AERO_CROSS_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross_debian.cmake)
