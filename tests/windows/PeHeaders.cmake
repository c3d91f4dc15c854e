# Checks a Windows program's headers, as objdump -p shows them: that it carries the flags
# for address space layout randomisation (with 64-bit entropy) and a non-executable data
# area, and that it links no DLL but Windows's own, so it starts on a machine with nothing
# else installed. With -DSTACK_PROTECTOR=ON, also that its functions check their stacks
# (the program as built, with its symbols). Run as:
# cmake -DOBJDUMP=path -DPROGRAM=path [-DSTACK_PROTECTOR=ON] -P PeHeaders.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE Headers RESULT_VARIABLE Status)
if(NOT Status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}")
endif()

string(REGEX MATCH "DllCharacteristics[\t ]+[0-9a-fA-F]+((\n[\t ]+[A-Z_]+)*)" Characteristics "${Headers}")
foreach(Flag DYNAMIC_BASE NX_COMPAT HIGH_ENTROPY_VA)
  if(NOT Characteristics MATCHES "[\t ]${Flag}(\n|$)")
    message(FATAL_ERROR "${PROGRAM} lacks ${Flag}; its characteristics: ${Characteristics}")
  endif()
endforeach()

# Windows's own DLLs; the C run time msvcrt.dll comes with every Windows since XP.
set(System advapi32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll)
string(REGEX MATCHALL "DLL Name: [^\n]+" Imports "${Headers}")
if(NOT Imports)
  message(FATAL_ERROR "${PROGRAM} imports no DLL at all: not a program objdump understood")
endif()
foreach(Import IN LISTS Imports)
  string(REPLACE "DLL Name: " "" Library "${Import}")
  string(TOLOWER "${Library}" Library)
  if(NOT Library IN_LIST System)
    message(FATAL_ERROR "${PROGRAM} needs ${Library}, which Windows does not bring: link it statically")
  endif()
endforeach()
if(STACK_PROTECTOR)
  execute_process(COMMAND ${OBJDUMP} -t ${PROGRAM} OUTPUT_VARIABLE Symbols RESULT_VARIABLE Status)
  if(NOT Status EQUAL 0 OR NOT Symbols MATCHES " __stack_chk_fail\n")
    message(FATAL_ERROR "${PROGRAM} has no stack protector (no __stack_chk_fail among its symbols)")
  endif()
endif()
message(STATUS "${PROGRAM}: DYNAMIC_BASE, NX_COMPAT, HIGH_ENTROPY_VA; imports ${Imports}")
