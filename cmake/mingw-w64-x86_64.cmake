# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads, which
# GoogleTest needs). The programs are linked statically, so that they find no runtime DLL
# missing, and cross-built tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GLINTORB_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${GLINTORB_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLINTORB_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${GLINTORB_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${GLINTORB_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each function and datum in a section of its own, so that the linker leaves out what no
# one calls: most of what the run time would bring along. No time stamp in the programs,
# so that the same sources give the same bytes.
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--gc-sections -Wl,--no-insert-timestamp")

# Through a wrapper that gives Wine a private home and prefix, under the build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
