# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 builds of the libraries
# (scripts/deps-arm64.sh installs both):
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake \
#         -DAERO_HOST_TOOLS=<a native build tree>
# The generators that run during the build come from that native tree (cmake/host_tools.cmake);
# tests run under the user-mode emulator.
set(AERO_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(AERO_CROSS_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross_debian.cmake)
