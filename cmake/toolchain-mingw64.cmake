# Cross build for 64-bit Windows with Debian's MinGW-w64, posix threads flavour
# (the draw threads use std::thread). Everything is linked statically, so the
# screen saver is one file with no DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The 64-bit Windows ABI keeps the stack 16-byte aligned, but GCC spills
# 32-byte AVX registers with aligned moves: the assembler makes every aligned
# vector move an unaligned one, which costs nothing on aligned data.
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests run under Wine: ctest and GoogleTest's discovery start them through it.
set(ORVANDEL_WINE ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/wine-run)
if(EXISTS ${ORVANDEL_WINE})
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVANDEL_WINE})
endif()

# libz.a, not the import library of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
