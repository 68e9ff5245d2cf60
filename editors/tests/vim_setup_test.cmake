# Vim, headless, sources the shipped irtl-lsp.vim (the checkout's and the installed one)
# without the vim-lsp plugin, and must find the syntax file, write a source back with the
# bytes it was read with (no line end added at its end), and register the server with the base
# directory of g:irtl_base_directory in its initialization options (a stand-in for vim-lsp's
# lsp#register_server keeps what it is given). Prints "skipping" (which ctest reports
# as skipped) when Vim is missing.
cmake_policy(VERSION 3.25)
if(NOT VIM OR NOT EXISTS "${VIM}")
  message("vim not found: skipping the Vim setup test (install vim to run it)")
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/editor_setups.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
irtl_editor_setups(irtl-lsp.vim)
set(expected "filetype irtl\nsyntax irtl irtlPlainCode\nwritten as read: 1\ninitialization options {\"irtl\":{\"baseDirectory\":\"/srv/bbs\"}}\n")
foreach(setup IN LISTS SETUPS)
  string(REGEX REPLACE "=.*" "" label "${setup}")
  string(REGEX REPLACE "^[^=]*=" "" editor_file "${setup}")
  set(run "${WORK}/${label}")
  file(MAKE_DIRECTORY "${run}")
  # vim-lsp's registration, as a stand-in that keeps what it is given.
  file(WRITE "${run}/stub/autoload/lsp.vim"
       "function! lsp#register_server(info) abort\n  let g:registered = a:info\nendfunction\n")
  # A converted screen: CR LF between its rows, none after the last.
  file(WRITE "${run}/screen.irt" "[cls][yellow]Top row\r\n[white]Bottom row")
  set(result "${run}/result.txt")
  # The paths reach Vim through the environment, so that any byte in them is read as it stands.
  set(ENV{IRTL_VIM_SETUP} "${editor_file}")
  set(ENV{IRTL_VIM_STUB} "${run}/stub")
  set(ENV{IRTL_VIM_SCREEN} "${run}/screen.irt")
  set(ENV{IRTL_VIM_RESULT} "${result}")
  execute_process(
    COMMAND "${VIM}" -N -u NONE -i NONE -n -es -c "filetype on" -c "syntax on"
            -c "let g:irtl_base_directory = '/srv/bbs' | let &runtimepath = $IRTL_VIM_STUB . ',' . &runtimepath"
            -c "execute 'source' fnameescape($IRTL_VIM_SETUP) | doautocmd User lsp_setup"
            -c "let g:before = readblob($IRTL_VIM_SCREEN)"
            -c "execute 'edit' fnameescape($IRTL_VIM_SCREEN)"
            -c "let g:found = [&filetype, get(b:, 'current_syntax', 'none') . ' ' . synIDattr(synID(1, 2, 1), 'name')]"
            -c "write"
            -c "call writefile(['filetype ' . g:found[0], 'syntax ' . g:found[1], 'written as read: ' . (readblob($IRTL_VIM_SCREEN) == g:before), 'initialization options ' . json_encode(get(get(g:, 'registered', {}), 'initialization_options', {}))], $IRTL_VIM_RESULT)"
            -c "qall!"
    WORKING_DIRECTORY "${run}"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE output ERROR_VARIABLE output
    TIMEOUT 60)
  irtl_check_editor_result(vim Vim "${label}" "${editor_file}" "${result}" "${expected}"
                           "${code}" "${output}")
  message("Vim with the ${label} setup finds the syntax file, keeps the bytes and gives the base")
endforeach()
