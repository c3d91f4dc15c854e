# Packs the page's folder into its zip archive, run as a script by the web_archive target:
# STAGE holds the folder, ENTRIES lists its files in order, ARCHIVE is the zip to make.
set(Date "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(Date "--mtime=@$ENV{SOURCE_DATE_EPOCH}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ARCHIVE} --format=zip ${Date} ${ENTRIES}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE Result)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "cannot pack ${ARCHIVE}")
endif()
