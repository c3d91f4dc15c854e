# The window: our platform layer over Qt 6 Widgets, the main form and the game itself.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(glintorb_platform STATIC
  platform/Classes.cpp
  platform/Controls.cpp
  platform/FormLoader.cpp
  platform/Forms.cpp
  platform/Graphics.cpp
  platform/KeyMapping.cpp
  platform/Menus.cpp
  platform/MessageBox.cpp
  platform/Resources.cpp
  platform/Trace.cpp)
target_include_directories(glintorb_platform PUBLIC platform)
target_link_libraries(glintorb_platform PUBLIC glintorb_system glintorb_form_resource Qt6::Widgets)

# The main form. Its sources include no Qt header; they see only our platform's.
add_library(glintorb_window STATIC ui/GlintorbUnit.cpp)
target_include_directories(glintorb_window PUBLIC ui)
target_link_libraries(glintorb_window PUBLIC glintorb_rules glintorb_platform)

# The form resource and the icon, built into the program as named resources.
set(GLINTORB_RESOURCES
  "TFmGlintorb=${PROJECT_SOURCE_DIR}/ui/GlintorbUnit.dfm"
  "MAINICON=${PROJECT_SOURCE_DIR}/ui/MAINICON.xpm")
# A '|' separates the entries on the command line, where ';' would split the argument.
string(REPLACE ";" "|" GLINTORB_RESOURCE_ARGUMENT "${GLINTORB_RESOURCES}")
set(GLINTORB_RESOURCE_SOURCE ${PROJECT_BINARY_DIR}/GlintorbResources.cpp)
add_custom_command(
  OUTPUT ${GLINTORB_RESOURCE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${GLINTORB_RESOURCE_SOURCE}
          "-DRESOURCES=${GLINTORB_RESOURCE_ARGUMENT}" -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/ui/GlintorbUnit.dfm ${PROJECT_SOURCE_DIR}/ui/MAINICON.xpm
          ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
  COMMENT "Embedding the form resource and the icon"
  VERBATIM)
# An object library, so the registrations are never dropped as unused.
add_library(glintorb_resources OBJECT ${GLINTORB_RESOURCE_SOURCE})
target_link_libraries(glintorb_resources PRIVATE glintorb_platform)

add_executable(glintorb Glintorb.cpp)
target_link_libraries(glintorb PRIVATE glintorb_window glintorb_resources)
