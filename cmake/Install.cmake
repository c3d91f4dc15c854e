# Install rules and the Debian package: the game, its desktop entry, icons, AppStream
# metadata and manual page; the Debian package adds what Debian's packaging does.
include(GNUInstallDirs)

# The desktop entry, the icon and the AppStream component share this id; the program's
# desktop file name must stay the same, or the window and its launcher drift apart.
set(GLINTORB_APP_ID io.github.glintorb.glintorb)
set(GLINTORB_PACKAGE_NAME glintorb)
# Debian keeps games out of bin/: /usr/games for the package, /usr/local/games by hand.
set(GLINTORB_INSTALL_GAMESDIR games CACHE STRING
    "Where the game's executable goes, relative to the installation prefix")
# AppStream takes screenshots only by a web address, so there is none until one is given.
# The game has no web site yet either, so its metadata and package name none.
set(GLINTORB_SCREENSHOT_URL "" CACHE STRING
    "Web address of a screenshot for the AppStream metadata; empty for none")

# Directories the installation makes are not group-writable even under a umask of 002
# (a stricter umask still narrows them: the package script builds under 022).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(GLINTORB_DATA_SOURCE ${PROJECT_SOURCE_DIR}/data)
set(GLINTORB_DATA_BUILD ${PROJECT_BINARY_DIR}/data)
set(GLINTORB_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${GLINTORB_PACKAGE_NAME})

find_program(GLINTORB_RSVG_CONVERT rsvg-convert)
if(NOT GLINTORB_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the game's icons: install the Debian package librsvg2-bin")
endif()
find_program(GLINTORB_GZIP gzip REQUIRED)
if(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "objcopy prepares the game for the Debian package: install the Debian package binutils")
endif()

# The PNG icons at the hicolor sizes, rendered from the one drawing, but for the smallest:
# scaled down, the drawing blurs there, so each of those has a drawing of its own, pixel by
# pixel (data/icons/glintorb-SIZE.svg), that renders exactly at its size.
set(GLINTORB_ICON_SVG ${GLINTORB_DATA_SOURCE}/icons/glintorb.svg)
set(GLINTORB_ICON_SIZES 16 22 24 32 48 64 128 256)
set(GLINTORB_PIXEL_ICON_SIZES 16 24)
set(GLINTORB_DATA_OUTPUTS)
foreach(Size IN LISTS GLINTORB_ICON_SIZES)
  set(Png ${GLINTORB_DATA_BUILD}/icons/${Size}x${Size}/${GLINTORB_APP_ID}.png)
  set(Drawing ${GLINTORB_ICON_SVG})
  if(Size IN_LIST GLINTORB_PIXEL_ICON_SIZES)
    set(Drawing ${GLINTORB_DATA_SOURCE}/icons/glintorb-${Size}.svg)
  endif()
  add_custom_command(
    OUTPUT ${Png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLINTORB_DATA_BUILD}/icons/${Size}x${Size}
    COMMAND ${GLINTORB_RSVG_CONVERT} --width ${Size} --height ${Size} --keep-aspect-ratio
            --output ${Png} ${Drawing}
    DEPENDS ${Drawing}
    COMMENT "Rendering the ${Size}x${Size} icon"
    VERBATIM)
  list(APPEND GLINTORB_DATA_OUTPUTS ${Png})
  install(FILES ${Png} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${Size}x${Size}/apps)
endforeach()

configure_file(${GLINTORB_DATA_SOURCE}/glintorb.6.in ${GLINTORB_DATA_BUILD}/glintorb.6 @ONLY)
add_custom_target(glintorb_data ALL DEPENDS ${GLINTORB_DATA_OUTPUTS})
# Built with the game, so that a build of the game alone (scripts/play) can be installed.
add_dependencies(glintorb glintorb_data)

if(GLINTORB_SCREENSHOT_URL)
  set(GLINTORB_METAINFO_SCREENSHOTS "
  <screenshots>
    <screenshot type=\"default\">
      <caption>The board after a new game</caption>
      <image>${GLINTORB_SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>")
else()
  set(GLINTORB_METAINFO_SCREENSHOTS "")
endif()
configure_file(${GLINTORB_DATA_SOURCE}/${GLINTORB_APP_ID}.metainfo.xml.in
               ${GLINTORB_DATA_BUILD}/${GLINTORB_APP_ID}.metainfo.xml @ONLY)

install(TARGETS glintorb RUNTIME DESTINATION ${GLINTORB_INSTALL_GAMESDIR})
install(FILES ${GLINTORB_DATA_SOURCE}/${GLINTORB_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${GLINTORB_DATA_BUILD}/${GLINTORB_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${GLINTORB_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
        RENAME ${GLINTORB_APP_ID}.svg)
install(FILES ${GLINTORB_DATA_BUILD}/glintorb.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package; its generator installs under /usr on its own. Setting that prefix here
# would put the source archive under usr/ too.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${GLINTORB_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Glintorb developers")
# Debian wants a maintainer with a mail address. The game has no public one, so unless the
# packager names themselves, the package names one on the machine that made it, as its
# changelog does.
set(GLINTORB_LOCAL_MAINTAINER "Glintorb developers <glintorb@localhost>")
set(GLINTORB_PACKAGE_MAINTAINER "${GLINTORB_LOCAL_MAINTAINER}" CACHE STRING
    "The Debian package's maintainer, as \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${GLINTORB_PACKAGE_MAINTAINER}")

# Writes Content to Path unless it holds that already, so that what depends on it is not
# made again at each configuration.
function(glintorb_write_changed Path Content)
  if(EXISTS "${Path}")
    file(READ "${Path}" Old)
    if(Old STREQUAL Content)
      return()
    endif()
  endif()
  file(WRITE "${Path}" "${Content}")
endfunction()

# The changelog's entries are signed by whoever packages the game: the maintainer given.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GLINTORB_DATA_SOURCE}/changelog)
file(READ ${GLINTORB_DATA_SOURCE}/changelog GLINTORB_CHANGELOG)
string(REPLACE " -- ${GLINTORB_LOCAL_MAINTAINER}  " " -- ${GLINTORB_PACKAGE_MAINTAINER}  " GLINTORB_CHANGELOG
       "${GLINTORB_CHANGELOG}")
glintorb_write_changed(${GLINTORB_DATA_BUILD}/changelog "${GLINTORB_CHANGELOG}")
# lintian is told of each address on the packaging machine that the package still names,
# and of no other: an override it has no use for is a remark of its own.
set(GLINTORB_LINTIAN_OVERRIDES "")
if(GLINTORB_PACKAGE_MAINTAINER MATCHES "<([^>]*@localhost)>")
  string(APPEND GLINTORB_LINTIAN_OVERRIDES "bogus-mail-host Maintainer ${CMAKE_MATCH_1}\n")
endif()
if(GLINTORB_CHANGELOG MATCHES "\n -- [^\n]*<([^>\n]*@localhost)>")
  string(APPEND GLINTORB_LINTIAN_OVERRIDES "bogus-mail-host-in-debian-changelog ${CMAKE_MATCH_1} *\n")
endif()
if(GLINTORB_LINTIAN_OVERRIDES)
  set(GLINTORB_LINTIAN_OVERRIDES_FILE ${GLINTORB_DATA_BUILD}/lintian-overrides)
  string(PREPEND GLINTORB_LINTIAN_OVERRIDES "# What lintian is told about the Debian package: the addresses it "
         "names on the machine that made it,\n# the game having no public one.\n")
  glintorb_write_changed(${GLINTORB_LINTIAN_OVERRIDES_FILE} "${GLINTORB_LINTIAN_OVERRIDES}")
else()
  set(GLINTORB_LINTIAN_OVERRIDES_FILE "")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Sixty-three coloured bubbles sit in a board of nine rows of seven, packed
like a honeycomb, and a black triangular cursor always covers three of them
that touch each other. Turn those three around the triangle with the keyboard:
whenever three or more bubbles of one colour stand in a straight line, across
the board or along either diagonal, they vanish, the bubbles above fall and
new ones drop in at the top, until the board is still again.

There is no score, no clock and no end of the game.")
set(CPACK_STRIP_FILES ON)
# Compressing the manual page and the changelog, the copyright file and the compiler's notes
# are the package's business: done on CPack's staged tree, never by a plain installation.
string(REPLACE ";" " " GLINTORB_DIRECTORY_PERMISSIONS "${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/DebianPackageTree.cmake.in
               ${PROJECT_BINARY_DIR}/DebianPackageTree.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/DebianPackageTree.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Wayland platform is a plugin Qt loads at run time, so no library dependency names it.
# Without it the game still runs on a Wayland desktop, through XWayland: recommended only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# A source archive of the work tree must not carry its build trees or its history.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
