# GoogleTest: Debian's libgtest-dev. That holds the library for the build machine only, so a
# cross build builds the framework for its target from the sources that come with it
# (IRTL_GOOGLETEST_SOURCE_DIR, /usr/src/googletest of Debian's googletest), without GoogleMock;
# it names its targets as find_package(GTest) does (GTest::gtest_main). Included before the
# project's warning options, which googletest's sources are not held to.
if(CMAKE_CROSSCOMPILING)
  set(IRTL_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
  if(NOT EXISTS ${IRTL_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources not found in ${IRTL_GOOGLETEST_SOURCE_DIR}: install "
                        "googletest (apt-get install googletest), or configure with -DIRTL_TESTS=OFF")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "Build googlemock" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "Install googletest" FORCE)
  add_subdirectory(${IRTL_GOOGLETEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                   SYSTEM)
else()
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "GoogleTest not found: install libgtest-dev (apt-get install libgtest-dev),"
                        " or configure with -DIRTL_TESTS=OFF to build the programs alone")
  endif()
endif()
include(GoogleTest)
