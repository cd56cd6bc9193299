# The clock models' OpenGL tests (tests/clocks), built natively from the same sources as under
# Wine, with a GLX context (clock_context_linux.cpp) on the display that DISPLAY names:
# tests/bench/run-tests.sh gives them the bench's Xvfb display.
add_executable(linux_clock_tests ${VANTREL_CLOCK_TESTS} ${CMAKE_SOURCE_DIR}/tests/clocks/clock_context_linux.cpp)
find_package(X11 REQUIRED)
target_include_directories(linux_clock_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/clocks)
target_compile_definitions(linux_clock_tests PRIVATE VANTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(linux_clock_tests PRIVATE vantrel_clocks_linux vantrel_warnings OpenGL::GLX X11::X11 GTest::gtest_main)
gtest_discover_tests(linux_clock_tests TEST_PREFIX "linux." PROPERTIES TIMEOUT 300)
