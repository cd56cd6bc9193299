# The Linux sound player (PulseAudio client library, libsndfile) and the one-player-per-display
# rule, in the clocks' Linux library; their tests play into the bench's PulseAudio null sink.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VANTREL_PULSE REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(VANTREL_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(VANTREL_SOUND_X11 REQUIRED IMPORTED_TARGET x11)

target_sources(vantrel_clocks_linux PRIVATE
  ${CMAKE_SOURCE_DIR}/clocks/sound_backend_linux.cpp
  ${CMAKE_SOURCE_DIR}/clocks/sound_owner_x11.cpp)
target_link_libraries(vantrel_clocks_linux PUBLIC
  PkgConfig::VANTREL_PULSE PkgConfig::VANTREL_SNDFILE PkgConfig::VANTREL_SOUND_X11)

if(VANTREL_TESTS)
  # Drives the player from processes of their own: another sound server, a second instance.
  add_executable(sound_probe tests/linux/sound_probe.cpp)
  target_link_libraries(sound_probe PRIVATE vantrel_clocks_linux vantrel_warnings)

  add_executable(linux_sound_tests tests/linux/sound_backend_test.cpp)
  target_link_libraries(linux_sound_tests PRIVATE vantrel_clocks_linux vantrel_warnings PkgConfig::VANTREL_SNDFILE
    GTest::gtest_main)
  # The hack itself, where what its clocks ask for matters (cmake/linux_hack.cmake).
  target_compile_definitions(linux_sound_tests PRIVATE
    VANTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VANTREL_SOUND_PROBE="$<TARGET_FILE:sound_probe>"
    VANTREL_HACK="$<TARGET_FILE:vantrel>")
  add_dependencies(linux_sound_tests sound_probe vantrel)
  # They record the one null sink: one at a time, and never beside another test that plays into it.
  gtest_discover_tests(linux_sound_tests TEST_PREFIX "linux." DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 RESOURCE_LOCK sound_timing)
endif()
