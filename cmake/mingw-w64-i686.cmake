# CMake toolchain file: 32-bit Windows (i686-w64-mingw32) with mingw-w64's -posix compilers.
# Usage: cmake -S . -B build-win --toolchain cmake/mingw-w64-i686.cmake
#        (or CMAKE_TOOLCHAIN_FILE in a preset). Tests run under Wine via tools/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${MINGW_TRIPLE}-windres)

# Only the cross tree is searched for libraries and headers; programs come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages: also where CMAKE_PREFIX_PATH points, so that a game finds the layer installed for
# Windows (cmake --install build/windows --prefix DIR, then -DCMAKE_PREFIX_PATH=DIR).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# pkg-config must not report the host's packages either: only the cross tree's .pc files count.
set(PKG_CONFIG_EXECUTABLE ${MINGW_TRIPLE}-pkg-config CACHE FILEPATH "pkg-config for the cross tree")
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_FIND_ROOT_PATH}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The exe runs alone: libgcc, libstdc++ and libwinpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# ctest (and gtest_discover_tests) run the test programs under Wine.
cmake_path(SET _starfield_wine_run NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh")
set(CMAKE_CROSSCOMPILING_EMULATOR "${_starfield_wine_run}")
