# The Windows build's tests run under Wine (Debian's wine64), in a Wine prefix of the build tree
# made when the build is (so that the first test does not wait for it): the unit tests through
# CMAKE_CROSSCOMPILING_EMULATOR, the end-to-end cases through the runner's wrapper.
find_program(IRTL_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(IRTL_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine /usr/lib64/wine
             NO_CMAKE_FIND_ROOT_PATH)
if(IRTL_TESTS AND NOT (IRTL_WINE AND IRTL_WINESERVER))
  message(FATAL_ERROR "Wine not found: install wine64 (apt-get install wine64) to run the tests, "
                      "or configure with -DIRTL_TESTS=OFF")
endif()
set(IRTL_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine/prefix)
set(IRTL_WINE_RUN ${PROJECT_BINARY_DIR}/wine/wine-run)
set(IRTL_WINE_PROGRAM ${PROJECT_BINARY_DIR}/wine/run-program)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_run.sh.in ${IRTL_WINE_RUN} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_program.sh.in ${IRTL_WINE_PROGRAM} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${IRTL_WINE_RUN})
# The end-to-end runner starts each program through Wine, and knows it runs Windows programs
# under Wine (tests/CMakeLists.txt).
set(IRTL_CROSS_E2E_WRAPPER ${IRTL_WINE_PROGRAM})
set(IRTL_CROSS_E2E_SYSTEM wine)
if(IRTL_TESTS)
  add_custom_command(OUTPUT ${IRTL_WINE_PREFIX}/system.reg
                     COMMAND ${IRTL_WINE_RUN}
                     COMMENT "Making the Wine prefix the tests run in")
  add_custom_target(irtl_wine_prefix ALL DEPENDS ${IRTL_WINE_PREFIX}/system.reg)
endif()
