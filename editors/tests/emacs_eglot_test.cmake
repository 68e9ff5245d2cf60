# Emacs, in batch, opens a source with the shipped irtl-lsp.el (the checkout's and the installed
# one), and must give it irtl-mode with its bytes as read, show exactly the expected diagnostics
# and hover from irtl-lsp through eglot, apply two quick fixes, rename a label across two files
# and refuse a rename to a keyword, and write a source back with the bytes it was read with. The
# server's base is the sources' folder (irtl-base-directory): eglot starts it in the project's
# root, here the checkout around the build tree, where the include is not.
# Prints "skipping" (which ctest reports as skipped) when Emacs or eglot is missing.
cmake_policy(VERSION 3.25)
if(NOT EMACS OR NOT EXISTS "${EMACS}")
  message("emacs not found: skipping the Emacs test (install emacs-nox and elpa-eglot to run it)")
  return()
endif()
execute_process(COMMAND "${EMACS}" --batch --eval "(require 'eglot)"
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 0)
  message("eglot not found: skipping the Emacs test (install elpa-eglot to run it)")
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/editor_setups.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
irtl_editor_setups(irtl-lsp.el)
# Lines and columns from 0. The quick fixes make [yelow] [yellow] and [on blue white]
# [white on blue]; the rename changes help in both files.
set(expected [=[mode irtl-mode coding cp437-unix
diagnostics t
0:12-0:17 eglot-note irtlcheck: 'yelow' is no keyword and becomes a label; did you mean 'yellow'?
0:12-0:17 eglot-warning irtlcheck: reference to label 'yelow', which is never defined: it writes ?????
1:0-1:18 eglot-warning irtlcheck: cannot open include or copy file 'gone.irt'
2:0-2:15 eglot-warning irtlcheck: unrecognised token [on blue white] ("on" stands only second, after a colour)
hover cls: plain code, 0C | clears the screen in cyan on black, the cursor to the top left
fixed [cls]Hello [yellow]
fixed [white on blue][goto help][include part.irt]
diagnostics left 1
renamed [white on blue][goto aid][include part.irt]
renamed in part.irt [/aid]Help
refused 'cls' is a keyword, not a label
written as read: t
]=])
foreach(setup IN LISTS SETUPS)
  string(REGEX REPLACE "=.*" "" label "${setup}")
  string(REGEX REPLACE "^[^=]*=" "" editor_file "${setup}")
  set(run "${WORK}/${label}")
  file(MAKE_DIRECTORY "${run}")
  file(WRITE "${run}/menu.irt"
       "[cls]Hello [yelow]\r\n[include gone.irt]\r\n[on blue white][goto help][include part.irt]")
  file(WRITE "${run}/part.irt" "[/help]Help")
  # A converted screen: CR LF between its rows, none after the last, and PC bytes (0xB0, 0xDB).
  string(ASCII 176 219 shades)
  file(WRITE "${run}/screen.irt" "[cls][yellow]Top row\r\n[white]${shades} Bottom row")
  set(result "${run}/result.txt")
  # The paths reach Emacs through the environment, so that any byte in them is read as it
  # stands.
  set(ENV{IRTL_LSP} "${SERVER}")
  set(ENV{IRTL_LSP_EDITOR_FILE} "${editor_file}")
  set(ENV{IRTL_LSP_SOURCE} "${run}/menu.irt")
  set(ENV{IRTL_LSP_SCREEN} "${run}/screen.irt")
  set(ENV{IRTL_LSP_RESULT} "${result}")
  execute_process(
    COMMAND "${EMACS}" --batch -l "${CMAKE_CURRENT_LIST_DIR}/emacs_eglot_check.el"
    WORKING_DIRECTORY "${run}"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE output ERROR_VARIABLE output
    TIMEOUT 60)
  irtl_check_editor_result(emacs Emacs "${label}" "${editor_file}" "${result}" "${expected}"
                           "${code}" "${output}")
  message("Emacs with the ${label} setup keeps the bytes, shows the diagnostics and the hover, "
          "applies the quick fixes and renames across files")
endforeach()
