# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Writes a text of the sources (UTF-8, lines ended by LF) as Notepad on a
# Russian Windows reads it: in the ANSI code page 1251, lines ended by CR LF.
# A letter that code page lacks stops the build rather than turning into a
# question mark.
# Run as: cmake -DINPUT=<file> -DOUTPUT=<file> -P WindowsText.cmake
find_program(ICONV iconv REQUIRED)
execute_process(
  COMMAND ${ICONV} -f UTF-8 -t CP1251 ${INPUT}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(result)
  message(FATAL_ERROR "${INPUT} is not UTF-8 text within code page 1251: ${errors}")
endif()
string(FIND "${text}" "\r" carriage_return)
if(NOT carriage_return EQUAL -1)
  message(FATAL_ERROR "${INPUT} already has CR LF line ends")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
