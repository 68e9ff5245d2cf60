# The layout test: the facts of every target the build defines (its folder, what it links
# directly, the headers of a program's library that other folders may include), written for
# tests/layout_check.cmake, which holds the sources and the CMake target graph to the rules of
# the layout (see that script). Included once every folder has been added.
function(irtl_targets_below directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    irtl_targets_below(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

irtl_targets_below(${PROJECT_SOURCE_DIR} irtl_all_targets)
get_property(irtl_layout_programs GLOBAL PROPERTY IRTL_PROGRAMS)
set(irtl_layout_facts "set(LAYOUT_PROGRAMS ${irtl_layout_programs})\n")
set(irtl_layout_targets "")
foreach(target IN LISTS irtl_all_targets)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
    continue()
  endif()
  get_target_property(directory ${target} SOURCE_DIR)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${directory})
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  if(NOT links)
    set(links "")
  endif()
  # A test program links the test framework; what it includes is its own business.
  set(role library)
  if(type STREQUAL "EXECUTABLE")
    set(role tool)
    if(target IN_LIST irtl_layout_programs)
      set(role program)
    elseif(links MATCHES "GTest::")
      set(role test)
    endif()
  endif()
  get_target_property(for_tests ${target} IRTL_FOR_TESTS)
  if(for_tests)
    set(role test_support)
  endif()
  get_target_property(public ${target} IRTL_PUBLIC_HEADERS)
  if(NOT public)
    set(public "")
  endif()
  list(APPEND irtl_layout_targets ${target})
  string(APPEND irtl_layout_facts
         "set(LAYOUT_${target}_FOLDER \"${folder}\")\n"
         "set(LAYOUT_${target}_ROLE ${role})\n"
         "set(LAYOUT_${target}_LINKS \"${links}\")\n"
         "set(LAYOUT_${target}_PUBLIC \"${public}\")\n")
endforeach()
string(APPEND irtl_layout_facts "set(LAYOUT_TARGETS ${irtl_layout_targets})\n")
file(WRITE ${PROJECT_BINARY_DIR}/layout/facts.cmake "${irtl_layout_facts}")

add_test(NAME layout/dependencies
         COMMAND ${CMAKE_COMMAND} -DFACTS=${PROJECT_BINARY_DIR}/layout/facts.cmake
                 -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DWORK=${PROJECT_BINARY_DIR}/layout/graph
                 "-DGENERATOR=${CMAKE_GENERATOR}" -DCXX=${CMAKE_CXX_COMPILER}
                 -P ${PROJECT_SOURCE_DIR}/tests/layout_check.cmake)
