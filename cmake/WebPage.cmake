# The page: the program (glintorb.js and glintorb.wasm), its scripts and style, the web
# app's manifest, icons and service worker, all in one folder of static files (page/), and
# the archive of that folder (target web_archive).
set(GLINTORB_PAGE_SOURCE ${PROJECT_SOURCE_DIR}/platform/web/page)
set(GLINTORB_PAGE_DIR ${PROJECT_BINARY_DIR}/page)
set_target_properties(glintorb PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GLINTORB_PAGE_DIR})

# While the loop or Sleep waits, Asyncify saves the frames down to main. By default it
# prepares every function an indirect call might reach, which doubles the program; instead
# it is told which functions make the indirect calls on the way from the loop to Sleep, and
# which call those in turn: std::function, the handlers the form resource binds, the menu's
# OnClick and the form's OnKeyDown, the rules' virtual Pause, and the loop's own. An
# optimised build inlines some of them, and wasm-opt warns of the names it did not find.
# A debug build checks that nothing is missing: ASSERTIONS stops where a call was suspended
# that was not prepared for it.
target_link_options(glintorb PRIVATE
  "SHELL:-s ASYNCIFY_IGNORE_INDIRECT=1"
  "SHELL:-s ASYNCIFY_ADD=['*std::__2::function*::operator*','*std::__2::__function::*','*std::__2::__invoke*','*TPublishedTable::*','*TMenuItem::Click*','*TForm::KeyDown*','*TForm::RunShortCut*','*TFramework::*','*HandleEvent*','*HandleKey*','*RunMenuCommand*','*TGlintorbRules::*','*TFmGlintorb::*']"
  $<$<CONFIG:Debug>:SHELL:-s ASSERTIONS=2>)

find_program(GLINTORB_RSVG_CONVERT rsvg-convert)
if(NOT GLINTORB_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the page's icons: install the Debian package librsvg2-bin")
endif()

set(GLINTORB_PAGE_COPIED index.html glintorb.css events.js canvas.js form.js menu.js boxes.js layout.js touch.js
    note.js start.js)
set(GLINTORB_PAGE_ICONS icons/glintorb-192.png icons/glintorb-512.png icons/glintorb-maskable-512.png
    icons/glintorb-apple-touch.png)
# Every file of the folder, as the service worker keeps them and the archive holds them.
set(GLINTORB_PAGE_FILES ./ ${GLINTORB_PAGE_COPIED} glintorb.js glintorb.wasm manifest.webmanifest
    ${GLINTORB_PAGE_ICONS})
foreach(File IN LISTS GLINTORB_PAGE_COPIED)
  configure_file(${GLINTORB_PAGE_SOURCE}/${File} ${GLINTORB_PAGE_DIR}/${File} COPYONLY)
endforeach()
list(TRANSFORM GLINTORB_PAGE_FILES PREPEND "'" OUTPUT_VARIABLE GLINTORB_PAGE_QUOTED)
list(TRANSFORM GLINTORB_PAGE_QUOTED APPEND "'")
list(JOIN GLINTORB_PAGE_QUOTED ", " GLINTORB_PAGE_FILE_LIST)
configure_file(${GLINTORB_PAGE_SOURCE}/manifest.webmanifest.in ${GLINTORB_PAGE_DIR}/manifest.webmanifest @ONLY)

set(GLINTORB_ICON_SOURCE ${PROJECT_SOURCE_DIR}/data/icons/glintorb.svg)
set(GLINTORB_ICON_OUTPUTS)
foreach(Size 192 512)
  set(Icon ${GLINTORB_PAGE_DIR}/icons/glintorb-${Size}.png)
  add_custom_command(OUTPUT ${Icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLINTORB_PAGE_DIR}/icons
    COMMAND ${GLINTORB_RSVG_CONVERT} -w ${Size} -h ${Size} -o ${Icon} ${GLINTORB_ICON_SOURCE}
    DEPENDS ${GLINTORB_ICON_SOURCE}
    COMMENT "Rendering the page's ${Size} px icon"
    VERBATIM)
  list(APPEND GLINTORB_ICON_OUTPUTS ${Icon})
endforeach()
# A home screen's icons fill their whole square: the maskable one (which the launcher cuts to
# its own shape) and the apple-touch one. The artwork sits inside the safe circle on the
# form's colour.
file(READ ${GLINTORB_ICON_SOURCE} GLINTORB_ICON_ARTWORK)
string(REGEX REPLACE "<\\?xml[^>]*>" "" GLINTORB_ICON_ARTWORK "${GLINTORB_ICON_ARTWORK}")
string(REGEX REPLACE "<svg[^>]*>" "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\"><rect width=\"128\" height=\"128\" fill=\"#f0f0f0\"/><g transform=\"translate(19.2 19.2) scale(0.7)\">"
       GLINTORB_ICON_ARTWORK "${GLINTORB_ICON_ARTWORK}")
string(REPLACE "</svg>" "</g></svg>" GLINTORB_ICON_ARTWORK "${GLINTORB_ICON_ARTWORK}")
set(GLINTORB_FULL_ICON_SOURCE ${PROJECT_BINARY_DIR}/glintorb-full-square.svg)
file(CONFIGURE OUTPUT ${GLINTORB_FULL_ICON_SOURCE} CONTENT "${GLINTORB_ICON_ARTWORK}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GLINTORB_ICON_SOURCE})
foreach(Entry maskable-512=512 apple-touch=180)
  string(REPLACE "=" ";" Entry "${Entry}")
  list(GET Entry 0 Name)
  list(GET Entry 1 Size)
  set(Icon ${GLINTORB_PAGE_DIR}/icons/glintorb-${Name}.png)
  add_custom_command(OUTPUT ${Icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GLINTORB_PAGE_DIR}/icons
    COMMAND ${GLINTORB_RSVG_CONVERT} -w ${Size} -h ${Size} -o ${Icon} ${GLINTORB_FULL_ICON_SOURCE}
    DEPENDS ${GLINTORB_FULL_ICON_SOURCE}
    COMMENT "Rendering the page's ${Name} icon"
    VERBATIM)
  list(APPEND GLINTORB_ICON_OUTPUTS ${Icon})
endforeach()
add_custom_target(glintorb_page_icons ALL DEPENDS ${GLINTORB_ICON_OUTPUTS})

# The service worker, written once every other file is built: its cache is named after their
# contents and it lists each one's digest (the folder itself, ./, is index.html).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(GLINTORB_PAGE_WORKER_FILES ${GLINTORB_PAGE_FILES})
list(REMOVE_ITEM GLINTORB_PAGE_WORKER_FILES ./)
set(GLINTORB_PAGE_WORKER_MAKER ${PROJECT_SOURCE_DIR}/cmake/PageServiceWorker.py)
set(GLINTORB_PAGE_WORKER_TEMPLATE ${GLINTORB_PAGE_SOURCE}/service-worker.js.in)
set(GLINTORB_PAGE_WORKER_INPUTS ${GLINTORB_PAGE_WORKER_FILES})
list(TRANSFORM GLINTORB_PAGE_WORKER_INPUTS PREPEND ${GLINTORB_PAGE_DIR}/)
add_custom_command(
  OUTPUT ${GLINTORB_PAGE_DIR}/service-worker.js
  COMMAND ${Python3_EXECUTABLE} ${GLINTORB_PAGE_WORKER_MAKER} ${GLINTORB_PAGE_WORKER_TEMPLATE} ${GLINTORB_PAGE_DIR}
          ${GLINTORB_PAGE_WORKER_FILES}
  DEPENDS glintorb ${GLINTORB_PAGE_WORKER_INPUTS} ${GLINTORB_PAGE_WORKER_MAKER} ${GLINTORB_PAGE_WORKER_TEMPLATE}
  COMMENT "Writing the page's service worker for its files as built"
  VERBATIM)
add_custom_target(glintorb_page_worker ALL DEPENDS ${GLINTORB_PAGE_DIR}/service-worker.js)

# The archive: one folder, glintorb-<version>-web, its entries in a fixed order and dated
# SOURCE_DATE_EPOCH when it is set, so that the same sources give the same bytes.
set(GLINTORB_WEB_ARCHIVE_NAME glintorb-${PROJECT_VERSION}-web)
set(GLINTORB_WEB_ARCHIVE ${PROJECT_BINARY_DIR}/${GLINTORB_WEB_ARCHIVE_NAME}.zip)
set(GLINTORB_ARCHIVE_ENTRIES ${GLINTORB_PAGE_FILES} service-worker.js)
list(REMOVE_ITEM GLINTORB_ARCHIVE_ENTRIES ./)
list(SORT GLINTORB_ARCHIVE_ENTRIES)
set(GLINTORB_ARCHIVE_MEMBERS)
set(GLINTORB_ARCHIVE_SOURCES)
foreach(Entry IN LISTS GLINTORB_ARCHIVE_ENTRIES)
  list(APPEND GLINTORB_ARCHIVE_MEMBERS ${GLINTORB_WEB_ARCHIVE_NAME}/${Entry}=${GLINTORB_PAGE_DIR}/${Entry})
  list(APPEND GLINTORB_ARCHIVE_SOURCES ${GLINTORB_PAGE_DIR}/${Entry})
endforeach()
# Beside the page's files, not among them: how to serve the folder.
list(APPEND GLINTORB_ARCHIVE_MEMBERS ${GLINTORB_WEB_ARCHIVE_NAME}/README.txt=${GLINTORB_PAGE_SOURCE}/README.txt)
list(APPEND GLINTORB_ARCHIVE_SOURCES ${GLINTORB_PAGE_SOURCE}/README.txt)
add_custom_command(
  OUTPUT ${GLINTORB_WEB_ARCHIVE}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/ZipArchive.py ${GLINTORB_WEB_ARCHIVE} ${GLINTORB_ARCHIVE_MEMBERS}
  DEPENDS glintorb glintorb_page_icons glintorb_page_worker ${GLINTORB_ARCHIVE_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/ZipArchive.py
  COMMENT "Packing ${GLINTORB_WEB_ARCHIVE_NAME}.zip"
  VERBATIM)
add_custom_target(web_archive DEPENDS ${GLINTORB_WEB_ARCHIVE})
