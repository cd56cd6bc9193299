# The Windows benchmarks. The frame-cost benchmark of the three clocks: a console program that
# drives the real shell functions and the real models, with the saver's resources linked in so
# that the textures go through the same loading path (tests/bench/run-bench.sh runs it; the Linux
# build makes the same benchmark, bench/bench_linux.cmake).
add_library(bench_common STATIC ${VANTREL_BENCH_SOURCES} ${CMAKE_SOURCE_DIR}/bench/bench_clock_win32.cpp)
target_link_libraries(bench_common PRIVATE vantrel_win vantrel_warnings)
vantrel_add_program(frame_bench ${VANTREL_FRAME_BENCH_SOURCE} ${CMAKE_SOURCE_DIR}/bench/bench_window_win32.cpp)
target_link_libraries(frame_bench PRIVATE bench_common)
# Its pixel check of each clock's bare reference against the model, with a short run of that
# clock's frames (seconds).
foreach(clock bird westminster alarm)
  add_test(NAME win.frame_bench.${clock} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:frame_bench>
           --check ${clock})
  set_tests_properties(win.frame_bench.${clock} PROPERTIES TIMEOUT 300 RESOURCE_GROUPS desktop:1)
endforeach()

# The clock on every monitor against the main monitor alone (tests/bench/run-bench.sh runs it
# after the frame benchmark, with two and three monitors).
vantrel_add_program(views_bench ${CMAKE_SOURCE_DIR}/bench/views_bench.cpp)
target_link_libraries(views_bench PRIVATE bench_common)

# Frames swapped per second and the share of a core of the running saver, with unchanged frames
# left out and with every frame drawn (tests/bench/run-frame-rate.sh).
vantrel_add_program(frame_rate_bench ${CMAKE_SOURCE_DIR}/bench/frame_rate_bench.cpp)
