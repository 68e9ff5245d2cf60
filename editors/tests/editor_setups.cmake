# What the editor tests share (included by their scripts): the setup files a test runs with, and
# the check of what a run wrote. The setups are the checkout's own (EDITORS/lsp/NAME), which
# finds the syntax file in the build tree when the build stands in SOURCE_DIR/build/PRESET, and
# the one `cmake --install` puts in place (the component irtl_editors, installed under
# WORK/prefix), which finds it beside itself as in any prefix.
# irtl_editor_setups(NAME) sets SETUPS to a list of "LABEL=FILE" entries.
function(irtl_editor_setups name)
  set(setups "")
  get_filename_component(build_parent "${BUILD_DIR}/.." ABSOLUTE)
  get_filename_component(checkout_builds "${SOURCE_DIR}/build" ABSOLUTE)
  if(build_parent STREQUAL checkout_builds)
    list(APPEND setups "checkout=${EDITORS}/lsp/${name}")
  else()
    message("the build tree is not in ${checkout_builds}: the checkout's setup is not tried")
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component irtl_editors
            --prefix "${WORK}/prefix"
    RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "cmake --install of the editor files failed:\n${output}")
  endif()
  list(APPEND setups "installed=${WORK}/prefix/share/irtl/editors/${name}")
  set(SETUPS "${setups}" PARENT_SCOPE)
endfunction()

# Fails unless the run of an editor (started as COMMAND, called NAME in messages) with the
# setup LABEL, of the setup file FILE, wrote RESULT holding EXPECTED; the failures show the
# run's exit CODE and OUTPUT.
function(irtl_check_editor_result command name label file result expected code output)
  if(NOT EXISTS "${result}")
    message(FATAL_ERROR "${command} (${label} setup) wrote no result (exit ${code}):\n${output}")
  endif()
  file(READ "${result}" text)
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR
            "${name} (${label} setup, ${file}) got:\n${text}\nexpected:\n${expected}\n${output}")
  endif()
endfunction()
