# Run by ctest before the tests (a TEST_INCLUDE_FILES script): adds one test per GoogleTest
# suite of a Windows test program, so that Wine starts once per suite and not once per case
# (a start costs seconds). The suite's output names each case; a failing case is named in its
# "[  FAILED  ]" line. The program's list of tests is kept next to it until it is rebuilt.
# Set by the including file: exe, prefix, emulator (a list), properties (a list for
# set_tests_properties), list_file.
if(NOT EXISTS "${exe}")
  add_test("${prefix}NOT_BUILT" "${exe}")
  return()
endif()
if(NOT EXISTS "${list_file}" OR "${exe}" IS_NEWER_THAN "${list_file}")
  execute_process(COMMAND ${emulator} "${exe}" --gtest_list_tests OUTPUT_VARIABLE listing
                  RESULT_VARIABLE result TIMEOUT 120)
  if(NOT result EQUAL 0)
    add_test("${prefix}LIST_FAILED" "${exe}" --gtest_list_tests)
    return()
  endif()
  file(WRITE "${list_file}" "${listing}")
endif()
file(STRINGS "${list_file}" lines)
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with a dot (then perhaps a comment).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${prefix}${suite}" ${emulator} "${exe}" "--gtest_filter=${suite}.*")
    set_tests_properties("${prefix}${suite}" PROPERTIES ${properties})
  endif()
endforeach()
