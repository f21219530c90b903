# Cross build of the Windows module on a Linux machine with mingw-w64 (posix thread model, which
# the OpenMP runtime needs). Programs of this build run under wine: see windows/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVIK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVIK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVIK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVIK_MINGW_TRIPLET}-windres)
set(CMAKE_OBJDUMP ${TAVIK_MINGW_TRIPLET}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${TAVIK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC cannot realign the stack on 64-bit Windows (its unwind data forbids it), yet it may spill
# 256- and 512-bit vectors with aligned moves to slots that are only 16-byte aligned. The assembler
# writes every aligned vector move as an unaligned one, which is as fast on aligned data and never
# faults; windows/CheckVectorMoves.cmake checks the module for any that remain.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")

# Fully static: the module and the test programs carry the C++, GCC and OpenMP runtimes (and
# winpthreads) inside and import nothing but Windows system libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Every program this build makes runs under wine, in a prefix of its own inside the build tree.
get_filename_component(TAVIK_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../windows/wine-run.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVIK_WINE_RUN} ${CMAKE_BINARY_DIR}/wineprefix)
