# The frame-cost benchmark of the three clocks on Linux: the same program as on Windows
# (bench/bench.cmake), on the hack's GLX window code and the clocks' Linux library
# (tests/bench/run-bench.sh build/linux, make bench-linux, runs it).
vantrel_add_program(frame_bench ${VANTREL_FRAME_BENCH_SOURCE} ${VANTREL_BENCH_SOURCES} bench/bench_clock_posix.cpp
                    bench/bench_window_linux.cpp)
target_link_libraries(frame_bench PRIVATE vantrel_glx_window)
if(VANTREL_TESTS)
  # Its pixel check of each clock's bare reference against the model, with a short run of that
  # clock's frames (seconds), on the display that DISPLAY names.
  foreach(clock bird westminster alarm)
    add_test(NAME linux.frame_bench.${clock} COMMAND $<TARGET_FILE:frame_bench> --check ${clock})
    set_tests_properties(linux.frame_bench.${clock} PROPERTIES TIMEOUT 300)
  endforeach()
endif()
