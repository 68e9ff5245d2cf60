# Cross-building the programs for Windows (x86-64) with Debian's MinGW-w64 compiler
# (g++-mingw-w64-x86-64-posix, whose threads the C++ library's need), linked statically so that
# each .exe runs alone. Used by the preset windows (CMakePresets.json).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(IRTL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${IRTL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${IRTL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${IRTL_MINGW}-windres)

# Libraries and headers of the target only; programs of the building machine.
set(CMAKE_FIND_ROOT_PATH /usr/${IRTL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
