# Cross-compiles for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix, the
# variant with C++ threads). The programs are linked statically, libgcc, libstdc++ and
# winpthread included, so that they run without copying any DLL beside them. Where Wine is
# installed, CTest runs the tests through it.
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake -DVELDRAS_GUI=OFF ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELDRAS_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${VELDRAS_MINGW_PREFIX}-gcc-posix ${VELDRAS_MINGW_PREFIX}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${VELDRAS_MINGW_PREFIX}-g++-posix ${VELDRAS_MINGW_PREFIX}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${VELDRAS_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELDRAS_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(VELDRAS_WINE NAMES wine64 wine)
if(VELDRAS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELDRAS_WINE})
endif()
