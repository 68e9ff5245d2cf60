# Cross build for 64-bit ARM Linux (a Raspberry Pi) with Debian's g++-aarch64-linux-gnu. The
# target's C library and libstdc++ come with the cross compiler under /usr/aarch64-linux-gnu;
# the programs and tests run here under qemu-user, which finds the target's shared libraries
# there too.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Headers are found where the compiler finds them: the target's own first, then /usr/include,
# which holds only the headers that are the same for every machine (Debian's multiarch layout).
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
# qemu's option that hands a program the first argument entry to have (its bare name).
set(IRTL_EMULATOR_NAME_OPTION -0)
