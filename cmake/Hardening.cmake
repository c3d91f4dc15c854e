# Hardening defaults for the hardened build: PIE, stack protector, fortified libc calls,
# full RELRO with immediate binding. The builder's own flags (CXXFLAGS and LDFLAGS, as
# dpkg-buildflags gives them, or CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS) win: each
# default is added only where they say nothing on the matter, so they reach the compiler
# and the linker as given.
# None of them means anything to WebAssembly: a page build goes without.
if(GLINTORB_HARDEN AND NOT GLINTORB_SANITIZE AND NOT EMSCRIPTEN)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" HARDENING_BUILD_TYPE)
  set(HARDENING_BUILDER_COMPILE_FLAGS " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${HARDENING_BUILD_TYPE}} ")
  set(HARDENING_BUILDER_LINK_FLAGS " ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${HARDENING_BUILD_TYPE}} ")

  # Adds the compile options after PATTERN unless the builder's compile flags match it.
  function(glintorb_default_compile_options Pattern)
    if(NOT HARDENING_BUILDER_COMPILE_FLAGS MATCHES "${Pattern}")
      add_compile_options(${ARGN})
    endif()
  endfunction()

  # Position-independent executables, unless the builder chose for or against them.
  if(NOT "${HARDENING_BUILDER_COMPILE_FLAGS}${HARDENING_BUILDER_LINK_FLAGS}"
         MATCHES " -(f(no-)?(pie|PIE|pic|PIC)|(no-|static-)?pie) ")
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  endif()
  # Position-independent code would otherwise keep GCC from inlining calls between our
  # own functions (they might be interposed): FindLines pays for a call per triple.
  glintorb_default_compile_options("-f(no-)?semantic-interposition" -fno-semantic-interposition)
  glintorb_default_compile_options("-f(no-)?stack-protector" -fstack-protector-strong)
  # GCC 12 crashes on stack clash protection for x86_64 Windows (seh_emit_stackalloc).
  if(NOT WIN32)
    glintorb_default_compile_options("-f(no-)?stack-clash-protection" -fstack-clash-protection)
  endif()
  glintorb_default_compile_options("-W(no-)?(error=)?format" -Wformat -Werror=format-security)
  # The fortified calls need the optimiser, so a Debug build goes without them.
  glintorb_default_compile_options("_FORTIFY_SOURCE"
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)

  if(WIN32)
    # mingw-w64 takes the protector's and the fortified calls' code from libssp, which the
    # compiler links only when told at link time too. PE has no RELRO or binding modes; its
    # linker marks the program DYNAMIC_BASE, NX_COMPAT and HIGH_ENTROPY_VA by itself.
    if(NOT HARDENING_BUILDER_COMPILE_FLAGS MATCHES "-f(no-)?stack-protector")
      add_link_options(-fstack-protector-strong)
    endif()
    return()
  endif()
  if(NOT HARDENING_BUILDER_LINK_FLAGS MATCHES "relro")
    add_link_options(-Wl,-z,relro)
  endif()
  if(NOT HARDENING_BUILDER_LINK_FLAGS MATCHES "z[ ,]?(now|lazy)")
    add_link_options(-Wl,-z,now)
  endif()
endif()
