set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The oldest target is Windows 2000 on a Pentium Pro: CMOV (the prebuilt C++ runtime holds it
# too), no MMX or SSE. tests/check-x86-instructions.sh keeps it so.
set(TARNWICK_ARCH_FLAGS -march=i686 -mtune=generic)
# Windows 2000 refuses a program whose subsystem version is above 5.0; 4.0 also suits NT 4.0's loader.
set(TARNWICK_PE_VERSION 4 0)
