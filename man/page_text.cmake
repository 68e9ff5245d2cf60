# Formats one manual page as plain text for Windows (cmake -P, run by the Windows release): groff
# for a terminal, without bold, underline or overstriking, each line ended by CR LF.
# Expects GROFF, PAGE and OUT.
cmake_policy(VERSION 3.25)
execute_process(COMMAND "${GROFF}" -man -Tutf8 -P-cbou "${PAGE}"
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE errors)
if(NOT code EQUAL 0 OR text STREQUAL "")
  message(FATAL_ERROR "groff cannot format ${PAGE} (exit ${code}):\n${errors}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
