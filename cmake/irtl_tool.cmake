# One tool folder: a static library of its sources, the program over it (PROGRAM_main.cc), and,
# with the tests on, a test program of the folder's *_test.cc files (less those matching the
# TEST_EXCLUDE patterns), named after the folder and linked with the test kit. SUMMARY says in a line what the program does.
# Other folders may include only the library's public headers: PROGRAM.h and those PUBLIC_HEADERS
# names (the layout check in tests/ holds every folder to it).
#
#   irtl_add_tool(irtl_viewer irtlview SUMMARY "shows a display file as a caller sees it")
#
# Every program is built into one folder, bin/ of the build tree (build/release/bin/irtc), and
# named in the global property IRTL_PROGRAMS, so that the tests find each of them without a
# list of their own; IRTL_PROGRAM_SUMMARIES holds "PROGRAM: SUMMARY" for each, in the same
# order, for the package's description.
set(IRTL_PROGRAM_DIR ${PROJECT_BINARY_DIR}/bin)
function(irtl_add_tool library program)
  cmake_parse_arguments(TOOL "" "SUMMARY" "TEST_EXCLUDE;PUBLIC_HEADERS" ${ARGN})
  if(NOT TOOL_SUMMARY)
    message(FATAL_ERROR "irtl_add_tool(${library} ${program}): say what it does with SUMMARY")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  list(FILTER sources EXCLUDE REGEX "(_test|_main)\\.cc$")
  add_library(${library} STATIC ${sources})
  target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR})
  set_property(TARGET ${library} PROPERTY IRTL_PUBLIC_HEADERS ${program}.h ${TOOL_PUBLIC_HEADERS})

  add_executable(${program} ${program}_main.cc)
  target_link_libraries(${program} PRIVATE ${library} irtl_platform)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${IRTL_PROGRAM_DIR})
  set_property(GLOBAL APPEND PROPERTY IRTL_PROGRAMS ${program})
  set_property(GLOBAL APPEND PROPERTY IRTL_PROGRAM_SUMMARIES "${program}: ${TOOL_SUMMARY}")
  install(TARGETS ${program} RUNTIME DESTINATION bin)

  if(IRTL_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
    foreach(pattern IN LISTS TOOL_TEST_EXCLUDE)
      list(FILTER tests EXCLUDE REGEX "${pattern}")
    endforeach()
    if(tests)
      get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
      add_executable(${folder}_tests ${tests})
      target_link_libraries(${folder}_tests PRIVATE ${library} irtl_testkit irtl_memory_platform
                            GTest::gtest_main)
      gtest_discover_tests(${folder}_tests DISCOVERY_MODE PRE_TEST)
    endif()
  endif()
endfunction()
