# Read by ctest, once per test program: registers one test per GoogleTest
# suite (named after the suite, run as --gtest_filter=<suite>.*) instead of one
# per test. Starting a test program costs a third of a second, and seconds under
# the sanitizers, which for two thousand tests is most of a test run's time; a
# suite's tests run in one process, each still named in the output.
# Set by the including file: kw_program, kw_label, kw_data, kw_cmake, kw_list (the
# suites found last time, reused while the program is unchanged).
if(NOT EXISTS "${kw_program}")
  # Not built (yet): a test that fails and says so, as test discovery does.
  get_filename_component(kw_name "${kw_program}" NAME)
  add_test("${kw_name}_NOT_BUILT" "${kw_program}")
  return()
endif()

if(NOT EXISTS "${kw_list}" OR "${kw_program}" IS_NEWER_THAN "${kw_list}")
  execute_process(COMMAND "${kw_cmake}" -E env QT_QPA_PLATFORM=offscreen "KW_TEST_DATA=${kw_data}"
                          "${kw_program}" --gtest_list_tests
                  OUTPUT_VARIABLE kw_listing RESULT_VARIABLE kw_result TIMEOUT 120)
  if(NOT kw_result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${kw_program} failed (${kw_result}):\n${kw_listing}")
  endif()
  # Suite lines start in the first column ("Suite." or "Instance/Suite/0.",
  # perhaps followed by "  # TypeParam = ..."); test lines are indented.
  string(REPLACE ";" "\\;" kw_listing "${kw_listing}")
  string(REPLACE "\n" ";" kw_lines "${kw_listing}")
  set(kw_suites "")
  foreach(kw_line IN LISTS kw_lines)
    if(kw_line MATCHES "^([^ #][^ ]*)\\.( |$)")
      list(APPEND kw_suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${kw_list}" "${kw_suites}")
endif()

file(READ "${kw_list}" kw_suites)
foreach(kw_suite IN LISTS kw_suites)
  if(kw_suite MATCHES "^DISABLED_|/DISABLED_")
    continue()
  endif()
  add_test("${kw_suite}" "${kw_program}" "--gtest_filter=${kw_suite}.*")
  set_tests_properties("${kw_suite}" PROPERTIES LABELS "${kw_label}"
                       ENVIRONMENT "KW_TEST_DATA=${kw_data}")
  if(kw_suite MATCHES "OnX$")
    # A suite on a real X server counts what happens over time: never beside
    # other tests, which could delay a window past the time it is given.
    set_tests_properties("${kw_suite}" PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
