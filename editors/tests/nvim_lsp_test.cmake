# Neovim, headless, opens a source with the shipped irtl-lsp.lua (the checkout's and the
# installed one), and must find the syntax file, write a source back with the bytes it was
# read with (no line end added at its end), and show exactly the expected diagnostics, hover
# and preview from irtl-lsp: every page, each after its mark, as irtlview --text shows them
# (0C, "Hello ", "?????", CR LF twice, 06 07, 0C, "Bye", CR LF: 24 bytes); and, given another
# base directory (:IrtlBaseDirectory), read the include from there with a hint that says so;
# then apply two quick fixes and a rename, and get the colours, semantic tokens, inlay hints and
# workspace symbols of another source. Prints "skipping" (which ctest reports as skipped) when
# Neovim is missing.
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
# with "|". In features.irt the fixes make [yellow][white on blue] (8 bytes), so that after CR LF
# first marks 10; the rename makes help aid, saved in part.irt (10 bytes), where it marks 17,
# after the five bytes of [goto aid] and 0F 56. The symbols: first of features.irt, and aid of
# part.irt, which Neovim opened to rename in it.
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
fix Change 'yelow' to 'yellow'
fix Write the colour phrase as 'white on blue'
fixed [yellow][white on blue]
renamed [/first][goto aid][include part.irt][first]
renamed in part.irt [/aid]Help
part.irt written: [/aid]Help
refused '12' is a number, not a label
colour 0:1-0:7 255,255,85
colour 0:9-0:14 255,255,255
colour 0:18-0:22 0,0,170
nearest yellow
tokens 0,1,6,1,0,0,8,5,1,0,0,6,2,0,0,0,3,4,1,0,1,2,5,3,1,0,7,4,0,0,0,5,3,3,0,0,5,7,4,0,0,8,8,5,0,0,10,5,3,0
hint 1:17 00017
hint 1:36 10 bytes
hint 1:42 00010
symbol aid part.irt 0:2-0:5
symbol first features.irt 1:2-1:7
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
  # The helpers' source: a near keyword and a colour phrase in the wrong order to fix, a label
  # that the included file defines to rename. It stands in a folder of its own, and its include
  # in the base, where irtc reads it.
  file(WRITE "${run}/src/features.irt" "[yelow][on blue white]\r\n[/first][goto help][include part.irt][first]")
  file(WRITE "${run}/part.irt" "[/help]Help")
  set(result "${run}/result.txt")
  # The paths reach Neovim through the environment, so that any byte in them is read as it
  # stands.
  set(ENV{IRTL_LSP} "${SERVER}")
  set(ENV{IRTL_LSP_EDITOR_FILE} "${editor_file}")
  set(ENV{IRTL_LSP_SOURCE} "${run}/menu.irt")
  set(ENV{IRTL_LSP_SCREEN} "${run}/screen.irt")
  set(ENV{IRTL_LSP_FEATURES} "${run}/src/features.irt")
  set(ENV{IRTL_LSP_RESULT} "${result}")
  set(ENV{IRTL_LSP_CHECK} "${CMAKE_CURRENT_LIST_DIR}/nvim_lsp_check.lua")
  execute_process(
    COMMAND "${NVIM}" --headless -u NONE -i NONE -n -c "lua dofile(os.getenv('IRTL_LSP_CHECK'))"
    WORKING_DIRECTORY "${run}"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE output ERROR_VARIABLE output
    TIMEOUT 60)
  irtl_check_editor_result(nvim Neovim "${label}" "${editor_file}" "${result}" "${expected}"
                           "${code}" "${output}")
  message("Neovim with the ${label} setup finds the syntax file, keeps the bytes, and shows the "
          "diagnostics and the hover")
endforeach()
