# Neovim, headless, opens a source with the shipped irtl-lsp.lua (the checkout's and the
# installed one), and must find the syntax file, write a source back with the bytes it was
# read with (no line end added at its end), and show exactly the expected diagnostics, hover
# and preview from irtl-lsp: every page, each after its mark, as irtlview --text shows them
# (0C, "Hello ", "?????", CR LF twice, 06 07, 0C, "Bye", CR LF: 24 bytes); and, given another
# base directory (:IrtlBaseDirectory), read the include from there with a hint that says so. Prints "skipping"
# (which ctest reports as skipped) when Neovim is missing.
cmake_policy(VERSION 3.25)
if(NOT NVIM OR NOT EXISTS "${NVIM}")
  message("nvim not found: skipping the Neovim test (install neovim to run it)")
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/editor_setups.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
irtl_editor_setups(irtl-lsp.lua)
# Neovim counts lines and columns from 0; the hover joins its lines with " | ", the preview
# with "|".
set(expected [=[filetype irtl
syntax irtl irtlPlainCode
diagnostics true
0:12-0:17 2 reference to label 'yelow', which is never defined: it writes ?????
0:12-0:17 3 'yelow' is no keyword and becomes a label; did you mean 'yellow'?
1:0-1:18 2 cannot open include or copy file 'gone.irt'
hover cls: plain code, 0C | clears the screen in cyan on black, the cursor to the top left
irtl preview (24 bytes): --- page 1 ---|Hello ?????||«pause»|--- page 2 ---|Bye||
another base true
0:12-0:17 2 reference to label 'yelow', which is never defined: it writes ?????
0:12-0:17 3 'yelow' is no keyword and becomes a label; did you mean 'yellow'?
1:0-1:18 4 irtc, run in BASE, reads BASE/gone.irt; there is no 'gone.irt' beside the source
written as read: true
]=])
foreach(setup IN LISTS SETUPS)
  string(REGEX REPLACE "=.*" "" label "${setup}")
  string(REGEX REPLACE "^[^=]*=" "" editor_file "${setup}")
  set(run "${WORK}/${label}")
  file(MAKE_DIRECTORY "${run}")
  file(WRITE "${run}/menu.irt" "[cls]Hello [yelow]\r\n[include gone.irt]\r\n[pause][cls]Bye\r\n")
  # The include that the base directory given later holds.
  file(WRITE "${run}/parts/gone.irt" "Gone")
  # A converted screen: CR LF between its rows, none after the last.
  file(WRITE "${run}/screen.irt" "[cls][yellow]Top row\r\n[white]Bottom row")
  set(result "${run}/result.txt")
  # The paths reach Neovim through the environment, so that any byte in them is read as it
  # stands.
  set(ENV{IRTL_LSP} "${SERVER}")
  set(ENV{IRTL_LSP_EDITOR_FILE} "${editor_file}")
  set(ENV{IRTL_LSP_SOURCE} "${run}/menu.irt")
  set(ENV{IRTL_LSP_SCREEN} "${run}/screen.irt")
  set(ENV{IRTL_LSP_RESULT} "${result}")
  set(ENV{IRTL_LSP_CHECK} "${CMAKE_CURRENT_LIST_DIR}/nvim_lsp_check.lua")
  execute_process(
    COMMAND "${NVIM}" --headless -u NONE -i NONE -n -c "lua dofile(os.getenv('IRTL_LSP_CHECK'))"
    WORKING_DIRECTORY "${run}"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE output ERROR_VARIABLE output
    TIMEOUT 60)
  if(NOT EXISTS "${result}")
    message(FATAL_ERROR "nvim (${label} setup) wrote no result (exit ${code}):\n${output}")
  endif()
  file(READ "${result}" text)
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR
            "Neovim (${label} setup, ${editor_file}) got:\n${text}\nexpected:\n${expected}\n${output}")
  endif()
  message("Neovim with the ${label} setup finds the syntax file, keeps the bytes, and shows the "
          "diagnostics and the hover")
endforeach()
