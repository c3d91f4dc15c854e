# Fails when the program holds a string naming an environment variable of the game's own
# (GLINTORB_...), the only way it could read one. Run as: cmake -DPROGRAM=path -P this file.
file(STRINGS "${PROGRAM}" Own REGEX "GLINTORB_[A-Z_]+")
if(Own)
  message(FATAL_ERROR "the game names variables of its own: ${Own}")
endif()
message(STATUS "no GLINTORB_ variable named in ${PROGRAM}")
