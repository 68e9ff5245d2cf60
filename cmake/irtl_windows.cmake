# The Windows build's tests run under Wine (Debian's wine64), in a Wine prefix of the build tree
# made when the build is (so that the first test does not wait for it): Wine is the cross
# build's emulator (CMAKE_CROSSCOMPILING_EMULATOR), which runs the unit tests and every program
# the end-to-end runner starts; the runner knows it runs Windows programs under Wine
# (IRTL_EMULATOR_SYSTEM, tests/CMakeLists.txt).
find_program(IRTL_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(IRTL_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine /usr/lib64/wine
             NO_CMAKE_FIND_ROOT_PATH)
if(IRTL_TESTS AND NOT (IRTL_WINE AND IRTL_WINESERVER))
  message(FATAL_ERROR "Wine not found: install wine64 (apt-get install wine64) to run the tests, "
                      "or configure with -DIRTL_TESTS=OFF")
endif()
set(IRTL_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine/prefix)
set(IRTL_WINE_RUN ${PROJECT_BINARY_DIR}/wine/wine-run)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_run.sh.in ${IRTL_WINE_RUN} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${IRTL_WINE_RUN})
# Wine hands a program its whole Windows path as its name, and has no option to give another.
set(IRTL_EMULATOR_NAME_OPTION "")
set(IRTL_EMULATOR_SYSTEM wine)
if(IRTL_TESTS)
  add_custom_command(OUTPUT ${IRTL_WINE_PREFIX}/system.reg
                     COMMAND ${IRTL_WINE_RUN}
                     COMMENT "Making the Wine prefix the tests run in")
  add_custom_target(irtl_wine_prefix ALL DEPENDS ${IRTL_WINE_PREFIX}/system.reg)
endif()
