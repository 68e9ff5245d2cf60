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
# The paths reach Vim through the environment, so that a checkout whose path holds a blank, a
# quote or a comma is read as it stands; in 'runtimepath' a comma or backslash needs escaping.
set(ENV{IRTL_VIM_RUNTIME} "${RUNTIME}")
set(ENV{IRTL_VIM_CHECKS} "${checks}")
set(ENV{IRTL_VIM_RESULT} "${result}")
set(ENV{IRTL_VIM_SOURCE_DIR} "${SOURCE_DIR}")
set(ENV{IRTL_VIM_SCRIPT} "${script}")
execute_process(
  COMMAND "${VIM}" -N -u NONE -i NONE -n -es
          --cmd "let &runtimepath = escape($IRTL_VIM_RUNTIME, '\\,') . ',' . &runtimepath"
          -c "filetype on" -c "syntax on"
          -c "let g:checks = $IRTL_VIM_CHECKS" -c "let g:result = $IRTL_VIM_RESULT"
          -c "let g:source_dir = $IRTL_VIM_SOURCE_DIR"
          -c "execute 'source' fnameescape($IRTL_VIM_SCRIPT)"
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
