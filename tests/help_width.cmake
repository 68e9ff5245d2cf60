# Every program's --help fits a terminal of 80 columns (cmake -P; run by the test
# help/fits_80_columns): PROGRAM_DIR holds the programs named in PROGRAMS, each NAME`SUFFIX`
# (NAME.exe for Windows), run under EMULATOR (a list) in a cross build.
separate_arguments(programs UNIX_COMMAND "${PROGRAMS}")
set(failures "")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${EMULATOR} "${PROGRAM_DIR}/${program}${SUFFIX}" --help
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    string(APPEND failures "${program} --help exited with ${code}\n")
  endif()
  string(REPLACE "\r" "" text "${out}${err}")
  # A usage line names the program as it was started, which here is its whole path (under Wine
  # its Windows path): what a caller sees is its name, so the folders it stands in do not count.
  string(REGEX REPLACE "[^ \n]*[/\\](${program}(\\.exe)?)" "\\1" text "${text}")
  # A TAB moves to the next multiple of 8 on a terminal.
  string(REPLACE "\t" "        " text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" length)
    if(length GREATER 80)
      string(APPEND failures "${program}: ${length} columns: ${line}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
