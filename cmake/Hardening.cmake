# Hardening flags for the hardened build: PIE, stack protector, fortified libc calls,
# full RELRO with immediate binding.
if(GLINTORB_HARDEN AND NOT GLINTORB_SANITIZE)
  # PIE, stack protector, fortified libc calls, full RELRO with immediate binding.
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # Position-independent code would otherwise keep GCC from inlining calls between our
  # own functions (they might be interposed): FindLines pays for a call per triple.
  add_compile_options(-fno-semantic-interposition)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security
                      $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
