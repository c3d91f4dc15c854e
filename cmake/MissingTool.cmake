# Tests that cannot run because a tool is missing: each is reported by ctest as skipped,
# with the reason in its output, rather than failing or quietly vanishing.
set(GLINTORB_SKIP_RETURN_CODE 77)

# Sets RESULT to true when the program that find_program stored in VARIABLE was not found,
# or has gone since (a cache entry may also name a path on purpose, to try the skip).
function(glintorb_program_missing Result Variable)
  if(NOT ${Variable} OR NOT EXISTS "${${Variable}}")
    set(${Result} TRUE PARENT_SCOPE)
  else()
    set(${Result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Adds the test NAME, which only prints "SKIP: REASON" and is counted as skipped; any
# further arguments are test properties (LABELS and the like).
function(glintorb_add_skipped_test Name Reason)
  add_test(NAME ${Name} COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/MissingTool.sh "${Reason}")
  set_tests_properties(${Name} PROPERTIES SKIP_RETURN_CODE ${GLINTORB_SKIP_RETURN_CODE} ${ARGN})
  message(STATUS "${Name} will be skipped: ${Reason}")
endfunction()
