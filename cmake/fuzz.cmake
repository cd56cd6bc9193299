# Fuzz targets for the input handling of the platform-free logic (settings values, the command
# line, PNG images, WAVE sounds), built with clang under libFuzzer, AddressSanitizer and UBSan.
set(VANTREL_FUZZ_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_compile_options(vantrel_core PRIVATE ${VANTREL_FUZZ_SANITIZE} -fsanitize=fuzzer-no-link)

set(VANTREL_FUZZ_TEST_SECONDS 20 CACHE STRING "Seconds that each fuzz target runs in the tests")
enable_testing()
# A target per tests/fuzz/<name>_fuzzer.cpp, its corpus in tests/fuzz/corpus/<name> (make fuzz
# finds them the same way).
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzzer.cpp)
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzzer$" "" name ${name})
  add_executable(${name}_fuzzer ${source})
  target_compile_options(${name}_fuzzer PRIVATE ${VANTREL_FUZZ_SANITIZE} -fsanitize=fuzzer)
  target_link_options(${name}_fuzzer PRIVATE ${VANTREL_FUZZ_SANITIZE} -fsanitize=fuzzer)
  target_link_libraries(${name}_fuzzer PRIVATE vantrel_core vantrel_warnings)

  # Every committed input once (the crashes found so far among them), then a short run from them.
  set(run ${CMAKE_SOURCE_DIR}/tests/fuzz/run-fuzzer.sh $<TARGET_FILE:${name}_fuzzer>
      ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  add_test(NAME fuzz.${name}.corpus COMMAND ${run} 0 ${CMAKE_BINARY_DIR}/test-runs/${name}.corpus)
  add_test(NAME fuzz.${name}.run COMMAND ${run} ${VANTREL_FUZZ_TEST_SECONDS} ${CMAKE_BINARY_DIR}/test-runs/${name})
  math(EXPR timeout "${VANTREL_FUZZ_TEST_SECONDS} + 120")
  set_tests_properties(fuzz.${name}.run PROPERTIES TIMEOUT ${timeout})
endforeach()
