# Toolchain for the web page: Emscripten's own, plus what this machine's node needs.
# Use it through emcmake: emcmake cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Tests run under node. Node 18 and later fetch the .wasm with their own fetch(), which
# cannot read files; without it the loader reads the file from disk.
find_program(GLINTORB_NODE NAMES node nodejs REQUIRED)
execute_process(COMMAND ${GLINTORB_NODE} --no-experimental-fetch -e ""
                RESULT_VARIABLE GLINTORB_NODE_HAS_NO_FETCH_OPTION OUTPUT_QUIET ERROR_QUIET)
if(GLINTORB_NODE_HAS_NO_FETCH_OPTION EQUAL 0)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GLINTORB_NODE} --no-experimental-fetch)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GLINTORB_NODE})
endif()

# emcc runs its JavaScript optimiser under node with Debian's acorn, which a node that is
# not Debian's (nodesource's) does not look for by itself.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# With exceptions: emcc's default ignores them, and a throw (a broken form resource, say)
# would abort instead of being reported.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
