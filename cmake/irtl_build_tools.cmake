# The programs of this tree that run on the build machine, whatever the build is for: those the
# build runs to make sources of its own (the fonts taken from libansilove, the editors' files)
# and the end-to-end runner, which the tests run. A build for the build machine builds them
# beside the rest. A cross build, and for a tool that loads libansilove (PICTURES) a build that
# leaves pictures out, has them built by a build of their own of this tree, with the build
# machine's compiler, pictures and GoogleTest, in build-machine/ of the build tree; a tool the
# tests run (TESTS) is built there with the tests on, for this build's programs (their folder
# IRTL_E2E_PROGRAM_DIR, and whether they draw pictures and read packs).
#
#   irtl_add_build_tool(page_font_maker page_font_maker.cc LINKS irtl_picture irtl_platform
#                       PICTURES)
#   add_custom_command(OUTPUT font.inc COMMAND ${IRTL_BUILD_TOOL_page_font_maker} font.inc
#                      DEPENDS ${IRTL_BUILD_TOOL_page_font_maker_DEPENDS})
set(IRTL_BUILD_MACHINE_DIR ${PROJECT_BINARY_DIR}/build-machine)

function(irtl_add_build_tool name)
  cmake_parse_arguments(TOOL "PICTURES;TESTS" "" "LINKS" ${ARGN})
  set(apart ${CMAKE_CROSSCOMPILING})
  if(TOOL_PICTURES AND NOT IRTL_PICTURES)
    set(apart ON)
  endif()
  if(apart)
    # A build for the build machine keeps the target, never built, for the layout test to see
    # what it links; a cross build has none.
    if(NOT CMAKE_CROSSCOMPILING)
      add_executable(${name} EXCLUDE_FROM_ALL ${TOOL_UNPARSED_ARGUMENTS})
      target_link_libraries(${name} PRIVATE ${TOOL_LINKS})
    endif()
    set(program ${IRTL_BUILD_MACHINE_DIR}/build-tools/${name})
    set_property(GLOBAL APPEND PROPERTY IRTL_BUILD_TOOLS ${name})
    set_property(GLOBAL APPEND PROPERTY IRTL_BUILD_TOOL_FILES ${program})
    if(TOOL_TESTS)
      set_property(GLOBAL PROPERTY IRTL_BUILD_TOOLS_TESTS ON)
    endif()
    set(IRTL_BUILD_TOOL_${name} ${program} PARENT_SCOPE)
    set(IRTL_BUILD_TOOL_${name}_DEPENDS irtl_build_machine_tools ${program} PARENT_SCOPE)
  else()
    add_executable(${name} ${TOOL_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${TOOL_LINKS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                             ${PROJECT_BINARY_DIR}/build-tools)
    set(IRTL_BUILD_TOOL_${name} $<TARGET_FILE:${name}> PARENT_SCOPE)
    set(IRTL_BUILD_TOOL_${name}_DEPENDS ${name} PARENT_SCOPE)
  endif()
endfunction()

# Called once every folder has been added: the build for the build machine, of the tools the
# folders named, rebuilt whenever this build runs (it does nothing when they are up to date).
function(irtl_finish_build_tools)
  get_property(tools GLOBAL PROPERTY IRTL_BUILD_TOOLS)
  if(NOT tools)
    return()
  endif()
  get_property(files GLOBAL PROPERTY IRTL_BUILD_TOOL_FILES)
  get_property(tests GLOBAL PROPERTY IRTL_BUILD_TOOLS_TESTS)
  set(test_arguments -DIRTL_TESTS=OFF)
  if(tests)
    set(test_arguments -DIRTL_TESTS=ON -DIRTL_TEST_FOLDERS=tests
                       -DIRTL_E2E_PROGRAM_DIR=${IRTL_PROGRAM_DIR}
                       -DIRTL_E2E_PICTURES=${IRTL_PICTURES} -DIRTL_E2E_PACKS=${IRTL_PACKS})
  endif()
  include(ExternalProject)
  ExternalProject_Add(
    irtl_build_machine_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${IRTL_BUILD_MACHINE_DIR}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DIRTL_WERROR=${IRTL_WERROR} -DIRTL_PICTURES=ON
               -DIRTL_PACKS=OFF ${test_arguments}
    BUILD_COMMAND ${CMAKE_COMMAND} --build . --target ${tools}
    BUILD_BYPRODUCTS ${files}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
endfunction()
