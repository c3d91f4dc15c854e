# The game built with a form resource that names a property no form has: the real resource
# with one line added below the form's own. Each platform's tests check that it says so and
# stops. Arguments after the target's name go to add_executable first (WIN32).
function(glintorb_add_broken_resource_program Target)
  set(BrokenForm ${CMAKE_CURRENT_BINARY_DIR}/BrokenForm.dfm)
  file(READ ${PROJECT_SOURCE_DIR}/ui/GlintorbUnit.dfm Form)
  string(REGEX REPLACE "^(object [^\n]*\n)" "\\1  Sparkle = 1\n" Broken "${Form}")
  file(WRITE ${BrokenForm} "${Broken}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/ui/GlintorbUnit.dfm)
  set(Resources ${CMAKE_CURRENT_BINARY_DIR}/BrokenResources.cpp)
  add_custom_command(
    OUTPUT ${Resources}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${Resources} "-DRESOURCES=TFmGlintorb=${BrokenForm}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${BrokenForm} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    VERBATIM)
  add_executable(${Target} ${ARGN} ${PROJECT_SOURCE_DIR}/Glintorb.cpp ${Resources})
  target_link_libraries(${Target} PRIVATE glintorb_window)
endfunction()
