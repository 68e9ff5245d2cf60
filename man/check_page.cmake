# Formats one manual page with groff, all warnings on; any warning or error fails the check.
# Prints "skipping" (which ctest reports as skipped) when groff is missing.
cmake_policy(VERSION 3.25)
if(NOT GROFF OR NOT EXISTS "${GROFF}")
  message("groff not found: skipping the check of ${PAGE} (install groff to run it)")
  return()
endif()
execute_process(COMMAND "${GROFF}" -man -Tutf8 -ww -z "${PAGE}"
                RESULT_VARIABLE code ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT code EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "groff reports on ${PAGE} (exit ${code}):\n${errors}")
endif()
# Every page has the sections a reader looks for.
file(READ "${PAGE}" text)
foreach(section NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO")
  if(NOT text MATCHES "\n\\.SH \"?${section}\"?\n")
    message(FATAL_ERROR "${PAGE} has no ${section} section")
  endif()
endforeach()
