# The frame-cost benchmark of the three clocks: a console program that drives the real shell
# functions and the real models, with the saver's resources linked in so that the textures go
# through the same loading path. Run it with tests/bench/run-bench.sh; it is not a ctest test.
vantrel_add_program(frame_bench
  ${CMAKE_SOURCE_DIR}/bench/frame_bench.cpp
  ${CMAKE_SOURCE_DIR}/bench/bench_stats.cpp
  ${CMAKE_SOURCE_DIR}/bench/bench_clock.cpp)

# The clock on every monitor against the main monitor alone (tests/bench/run-bench.sh runs it
# after the frame benchmark, with two and three monitors).
vantrel_add_program(views_bench
  ${CMAKE_SOURCE_DIR}/bench/views_bench.cpp
  ${CMAKE_SOURCE_DIR}/bench/bench_stats.cpp
  ${CMAKE_SOURCE_DIR}/bench/bench_clock.cpp)

# Frames swapped per second and the share of a core of the running saver, with unchanged frames
# left out and with every frame drawn (tests/bench/run-frame-rate.sh).
vantrel_add_program(frame_rate_bench ${CMAKE_SOURCE_DIR}/bench/frame_rate_bench.cpp)
