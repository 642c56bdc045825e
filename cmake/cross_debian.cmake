# What the cross toolchain files share: Debian's <triple>-gcc, the target's libraries and headers in
# the multiarch folders (/usr/lib/<triple>, /usr/include/<triple>), pkg-config reading only the
# target's .pc files, and the emulator that runs the target's programs here.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${AERO_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${AERO_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${AERO_CROSS_TRIPLE})

# Programs of the build machine; libraries, headers and package files of the target only.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${AERO_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# ctest and test discovery run the target's programs through the emulator; the target's loader and
# libraries are the multiarch ones (/lib/ld-linux-*.so, /usr/lib/<triple>).
set(CMAKE_CROSSCOMPILING_EMULATOR ${AERO_CROSS_EMULATOR})
