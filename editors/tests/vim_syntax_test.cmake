# Runs Vim headless with the generated runtime files (ftdetect and syntax) and checks the
# syntax group at the places listed in CHECKS. Prints "skipping" (which ctest reports as
# skipped) when Vim is missing.
cmake_policy(VERSION 3.25)
if(NOT VIM OR NOT EXISTS "${VIM}")
  message("vim not found: skipping the Vim syntax test (install vim to run it)")
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(result "${WORK}/result.txt")
# The chosen checks, then those of every keyword (written by gen_editor_files).
set(checks "${WORK}/checks.txt")
file(READ "${CHECKS}" text)
if(MORE_CHECKS)
  file(READ "${MORE_CHECKS}" more)
  string(APPEND text "\n${more}")
endif()
file(WRITE "${checks}" "${text}")
get_filename_component(script "${CMAKE_CURRENT_LIST_DIR}/vim_check.vim" ABSOLUTE)
execute_process(
  COMMAND "${VIM}" -N -u NONE -i NONE -n -es
          --cmd "set runtimepath^=${RUNTIME}"
          -c "filetype on" -c "syntax on"
          -c "let g:checks = '${checks}'" -c "let g:result = '${result}'"
          -c "let g:source_dir = '${SOURCE_DIR}'"
          -S "${script}"
  RESULT_VARIABLE code
  OUTPUT_VARIABLE output ERROR_VARIABLE output
  TIMEOUT 120)
if(NOT EXISTS "${result}")
  message(FATAL_ERROR "vim wrote no result (exit ${code}):\n${output}")
endif()
# The result holds brackets and so is read as text, not as a list.
file(READ "${result}" text)
if(NOT text MATCHES "\ndone\n$")
  message(FATAL_ERROR "vim stopped before the end of the checks:\n${text}\n${output}")
endif()
if(text MATCHES "(^|\n)FAIL ")
  message(FATAL_ERROR "syntax groups differ:\n${text}")
endif()
message("${text}all checks passed")
