# The release files of Windows: the programs (bin/*.exe) and release/irtl-tools-VERSION-windows-
# x86_64.zip, which holds them with the manual pages as text (man/NAME.SECTION.txt), made with
# the build.
find_program(IRTL_GROFF groff)
if(NOT IRTL_GROFF)
  message(FATAL_ERROR "groff not found: install groff-base, which formats the manual pages of "
                      "the Windows release")
endif()
set(irtl_release_name irtl-tools-${PROJECT_VERSION}-windows-x86_64)
set(irtl_release_dir ${PROJECT_BINARY_DIR}/release)
set(irtl_release_stage ${irtl_release_dir}/${irtl_release_name})
set(irtl_release_zip ${irtl_release_dir}/${irtl_release_name}.zip)
set(irtl_release_files "")
get_property(irtl_release_programs GLOBAL PROPERTY IRTL_PROGRAMS)
foreach(program IN LISTS irtl_release_programs)
  set(file ${irtl_release_stage}/${program}.exe)
  add_custom_command(OUTPUT ${file}
                     COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${file}
                     DEPENDS ${program})
  list(APPEND irtl_release_files ${file})
endforeach()
file(GLOB irtl_release_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1
     ${PROJECT_SOURCE_DIR}/man/*.7)
foreach(page IN LISTS irtl_release_pages)
  get_filename_component(name ${page} NAME)
  set(file ${irtl_release_stage}/man/${name}.txt)
  add_custom_command(OUTPUT ${file}
                     COMMAND ${CMAKE_COMMAND} -DGROFF=${IRTL_GROFF} -DPAGE=${page} -DOUT=${file}
                             -P ${PROJECT_SOURCE_DIR}/man/page_text.cmake
                     DEPENDS ${page} ${PROJECT_SOURCE_DIR}/man/page_text.cmake)
  list(APPEND irtl_release_files ${file})
endforeach()
add_custom_command(OUTPUT ${irtl_release_zip}
                   COMMAND ${CMAKE_COMMAND} -E rm -f ${irtl_release_zip}
                   COMMAND ${CMAKE_COMMAND} -E tar cf ${irtl_release_zip} --format=zip
                           ${irtl_release_name}
                   WORKING_DIRECTORY ${irtl_release_dir}
                   DEPENDS ${irtl_release_files}
                   COMMENT "Making ${irtl_release_name}.zip")
add_custom_target(irtl_windows_release ALL DEPENDS ${irtl_release_zip})

if(IRTL_TESTS)
  set(irtl_release_page_names "")
  foreach(page IN LISTS irtl_release_pages)
    get_filename_component(name ${page} NAME)
    list(APPEND irtl_release_page_names ${name})
  endforeach()
  add_test(NAME release/windows_zip
           COMMAND ${CMAKE_COMMAND} -DZIP=${irtl_release_zip} -DNAME=${irtl_release_name}
                   "-DPROGRAMS=${irtl_release_programs}" "-DPAGES=${irtl_release_page_names}"
                   -DWORK=${irtl_release_dir}/check
                   -P ${PROJECT_SOURCE_DIR}/tests/windows_release_check.cmake)
endif()
