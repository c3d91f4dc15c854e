# The Windows program's resources through windres: MAINICON, an .ico of the sizes Windows
# shows (rendered from the same drawings as the Linux icons), the version information and
# the manifest that makes the program DPI aware.
set_target_properties(glintorb PROPERTIES WIN32_EXECUTABLE ON)

find_program(GLINTORB_RSVG_CONVERT rsvg-convert)
if(NOT GLINTORB_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the game's icon: install the Debian package librsvg2-bin")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(GLINTORB_WINDOWS_BUILD ${PROJECT_BINARY_DIR}/windows)
set(GLINTORB_ICONS_SOURCE ${PROJECT_SOURCE_DIR}/data/icons)
set(GLINTORB_ICO ${GLINTORB_WINDOWS_BUILD}/glintorb.ico)
set(GLINTORB_ICO_SIZES 16 24 32 48 256)
set(GLINTORB_ICO_IMAGES)
foreach(Size IN LISTS GLINTORB_ICO_SIZES)
  # A size drawn by hand for itself wins over the scaled main drawing.
  set(Drawing ${GLINTORB_ICONS_SOURCE}/glintorb.svg)
  foreach(Candidate glintorb-${Size}.svg glintorb-${Size}x${Size}.svg ${Size}x${Size}/glintorb.svg)
    if(EXISTS ${GLINTORB_ICONS_SOURCE}/${Candidate})
      set(Drawing ${GLINTORB_ICONS_SOURCE}/${Candidate})
      break()
    endif()
  endforeach()
  set(Png ${GLINTORB_WINDOWS_BUILD}/icon-${Size}.png)
  add_custom_command(
    OUTPUT ${Png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLINTORB_WINDOWS_BUILD}
    COMMAND ${GLINTORB_RSVG_CONVERT} --width ${Size} --height ${Size} --keep-aspect-ratio --output ${Png} ${Drawing}
    DEPENDS ${Drawing}
    COMMENT "Rendering the ${Size}x${Size} Windows icon"
    VERBATIM)
  list(APPEND GLINTORB_ICO_IMAGES ${Png})
endforeach()
add_custom_command(
  OUTPUT ${GLINTORB_ICO}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/WindowsIcon.py ${GLINTORB_ICO} ${GLINTORB_ICO_IMAGES}
  DEPENDS ${GLINTORB_ICO_IMAGES} ${PROJECT_SOURCE_DIR}/cmake/WindowsIcon.py
  COMMENT "Writing the Windows icon"
  VERBATIM)

set(GLINTORB_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(GLINTORB_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
set(GLINTORB_MANIFEST ${GLINTORB_WINDOWS_BUILD}/glintorb.manifest)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/glintorb.manifest ${GLINTORB_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/glintorb.rc.in ${GLINTORB_WINDOWS_BUILD}/glintorb.rc @ONLY)
set_source_files_properties(${GLINTORB_WINDOWS_BUILD}/glintorb.rc PROPERTIES
  OBJECT_DEPENDS "${GLINTORB_ICO};${GLINTORB_MANIFEST}")
enable_language(RC)
target_sources(glintorb PRIVATE ${GLINTORB_WINDOWS_BUILD}/glintorb.rc)

# What a Windows player downloads: a zip with the stripped program, the README and the
# LICENSE, and an installer of the same three (NSIS, when makensis is there).
set(GLINTORB_WINDOWS_STAGE ${GLINTORB_WINDOWS_BUILD}/package)
set(GLINTORB_WINDOWS_NAME glintorb-${PROJECT_VERSION}-windows-x86_64)
set(GLINTORB_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/${GLINTORB_WINDOWS_NAME}.zip)
set(GLINTORB_WINDOWS_SETUP ${PROJECT_BINARY_DIR}/${GLINTORB_WINDOWS_NAME}-setup.exe)
set(GLINTORB_STRIPPED_EXE ${GLINTORB_WINDOWS_STAGE}/glintorb.exe)

# Given a certificate and its private key (PEM files; scripts/package passes the
# environment's GLINTORB_SIGNING_CERTIFICATE and GLINTORB_SIGNING_KEY), the program is signed
# before it is packed, and the installer after it is made. Without them nothing is signed.
set(GLINTORB_SIGNING_CERTIFICATE "" CACHE FILEPATH "PEM certificate to sign the Windows program and installer with")
set(GLINTORB_SIGNING_KEY "" CACHE FILEPATH "PEM private key of the signing certificate")
set(GLINTORB_SIGNING OFF)
if(GLINTORB_SIGNING_CERTIFICATE OR GLINTORB_SIGNING_KEY)
  if(NOT GLINTORB_SIGNING_CERTIFICATE OR NOT GLINTORB_SIGNING_KEY)
    message(FATAL_ERROR "signing needs both GLINTORB_SIGNING_CERTIFICATE and GLINTORB_SIGNING_KEY")
  endif()
  find_program(GLINTORB_OSSLSIGNCODE osslsigncode)
  if(NOT GLINTORB_OSSLSIGNCODE)
    message(FATAL_ERROR "osslsigncode signs the Windows program: install the Debian package osslsigncode")
  endif()
  set(GLINTORB_SIGNING ON)
endif()
# The commands that sign Unsigned into Signed, for add_custom_command; none without signing.
function(glintorb_sign_commands Variable Unsigned Signed Description)
  set(${Variable} "" PARENT_SCOPE)
  if(GLINTORB_SIGNING)
    set(${Variable}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${Signed}
        COMMAND ${GLINTORB_OSSLSIGNCODE} sign -certs ${GLINTORB_SIGNING_CERTIFICATE} -key ${GLINTORB_SIGNING_KEY}
                -h sha256 -n ${Description} -in ${Unsigned} -out ${Signed}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${Unsigned}
        PARENT_SCOPE)
  endif()
endfunction()

set(Stripped ${GLINTORB_STRIPPED_EXE})
if(GLINTORB_SIGNING)
  set(Stripped ${GLINTORB_WINDOWS_STAGE}/glintorb-unsigned.exe)
endif()
glintorb_sign_commands(SignProgram ${Stripped} ${GLINTORB_STRIPPED_EXE} Glintorb)
add_custom_command(
  OUTPUT ${GLINTORB_STRIPPED_EXE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GLINTORB_WINDOWS_STAGE}
  # strip dates its output now, unless told a date: the linker's, none.
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
          ${CMAKE_STRIP} --strip-all -o ${Stripped} $<TARGET_FILE:glintorb>
  ${SignProgram}
  DEPENDS glintorb ${GLINTORB_SIGNING_CERTIFICATE} ${GLINTORB_SIGNING_KEY}
  COMMENT "Stripping glintorb.exe"
  VERBATIM)
add_custom_command(
  OUTPUT ${GLINTORB_WINDOWS_ZIP}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/ZipArchive.py ${GLINTORB_WINDOWS_ZIP}
          glintorb/glintorb.exe=${GLINTORB_STRIPPED_EXE} glintorb/README.txt=${PROJECT_SOURCE_DIR}/README.md
          glintorb/LICENSE.txt=${PROJECT_SOURCE_DIR}/LICENSE
  DEPENDS ${GLINTORB_STRIPPED_EXE} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/cmake/ZipArchive.py
  COMMENT "Packing ${GLINTORB_WINDOWS_NAME}.zip"
  VERBATIM)
set(GLINTORB_WINDOWS_PACKAGES ${GLINTORB_WINDOWS_ZIP})

find_program(GLINTORB_MAKENSIS makensis)
if(GLINTORB_MAKENSIS)
  set(Setup ${GLINTORB_WINDOWS_SETUP})
  if(GLINTORB_SIGNING)
    set(Setup ${GLINTORB_WINDOWS_BUILD}/${GLINTORB_WINDOWS_NAME}-setup-unsigned.exe)
  endif()
  glintorb_sign_commands(SignSetup ${Setup} ${GLINTORB_WINDOWS_SETUP} "Glintorb installer")
  add_custom_command(
    OUTPUT ${GLINTORB_WINDOWS_SETUP}
    COMMAND ${GLINTORB_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DPROGRAM=${GLINTORB_STRIPPED_EXE}
            -DREADME=${PROJECT_SOURCE_DIR}/README.md -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DICON=${GLINTORB_ICO}
            -DOUTFILE=${Setup} ${PROJECT_SOURCE_DIR}/data/windows/glintorb.nsi
    ${SignSetup}
    DEPENDS ${GLINTORB_STRIPPED_EXE} ${GLINTORB_ICO} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/data/windows/glintorb.nsi
    COMMENT "Making ${GLINTORB_WINDOWS_NAME}-setup.exe"
    VERBATIM)
  list(APPEND GLINTORB_WINDOWS_PACKAGES ${GLINTORB_WINDOWS_SETUP})
else()
  message(STATUS "makensis not found (Debian: nsis): no Windows installer")
endif()
add_custom_target(glintorb_windows_packages ALL DEPENDS ${GLINTORB_WINDOWS_PACKAGES})
