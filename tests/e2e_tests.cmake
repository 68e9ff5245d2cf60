# Read by ctest each time it lists the tests: one test per case file below E2E_CASE_DIR, named
# as the runner names its tests (the path below the case directory without ".case", every byte
# other than a letter or digit turned into "_"). The list is made afresh on every listing, so a
# new or removed case file needs no rebuild. E2E_ENVIRONMENT is the runner's environment for a
# cross build's programs.
if(EXISTS "${E2E_RUNNER}")
  file(GLOB_RECURSE e2e_cases RELATIVE "${E2E_CASE_DIR}" "${E2E_CASE_DIR}/*.case")
  list(SORT e2e_cases)
  foreach(e2e_case IN LISTS e2e_cases)
    string(REGEX REPLACE "\\.case$" "" e2e_name "${e2e_case}")
    string(REGEX REPLACE "[^A-Za-z0-9]" "_" e2e_name "${e2e_name}")
    set(e2e_test "e2e/CaseTest.Run/${e2e_name}")
    add_test("${e2e_test}" "${E2E_RUNNER}" "--gtest_filter=${e2e_test}")
    # A case that cannot run here (one that needs root) is skipped, not passed.
    set_tests_properties("${e2e_test}" PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    if(E2E_ENVIRONMENT)
      set_tests_properties("${e2e_test}" PROPERTIES ENVIRONMENT "${E2E_ENVIRONMENT}")
    endif()
  endforeach()
else()
  add_test(e2e_runner_NOT_BUILT e2e_runner_NOT_BUILT)
endif()
