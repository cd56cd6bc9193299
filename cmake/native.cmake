# Native build: the platform-free logic under AddressSanitizer and UBSan, and the asset generator.
set(VANTREL_SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
target_compile_options(vantrel_core PRIVATE ${VANTREL_SANITIZE})

add_subdirectory(tools/assetgen)

if(VANTREL_TESTS)
  add_executable(native_tests ${VANTREL_CORE_TESTS})
  target_compile_options(native_tests PRIVATE ${VANTREL_SANITIZE})
  target_link_options(native_tests PRIVATE ${VANTREL_SANITIZE})
  target_link_libraries(native_tests PRIVATE vantrel_core vantrel_warnings GTest::gtest_main)
  target_compile_definitions(native_tests PRIVATE VANTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(native_tests)

  # The committed assets must be exactly what the generator makes today.
  add_test(NAME assets.deterministic
    COMMAND ${CMAKE_SOURCE_DIR}/tests/bench/check-assets.sh $<TARGET_FILE:assetgen> ${CMAKE_SOURCE_DIR})
  # No include climbs from a lower layer of the product's folders into a higher one.
  add_test(NAME layers.includes COMMAND ${CMAKE_SOURCE_DIR}/tests/bench/check-layers.sh ${CMAKE_SOURCE_DIR})
endif()

# Finds known sounds in a recording: used by the end-to-end sound tests.
add_executable(soundscan tests/tools/soundscan.cpp)
target_compile_options(soundscan PRIVATE -O2)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FFTW REQUIRED IMPORTED_TARGET fftw3)
target_link_libraries(soundscan PRIVATE PkgConfig::SNDFILE PkgConfig::FFTW vantrel_warnings)

# Keeps the bench display's WM_STATE properties, as a window manager would (tests/bench/bench-env.sh).
add_executable(wm_state tests/tools/wm_state.cpp)
target_compile_options(wm_state PRIVATE -O2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(wm_state PRIVATE PkgConfig::X11 vantrel_warnings)

# The sharpness of a part of a screenshot (tests/bench/run-sharpness.sh).
add_executable(sharpness tests/tools/sharpness.cpp)
target_compile_options(sharpness PRIVATE -O2)
target_include_directories(sharpness PRIVATE /usr/include/stb)
target_link_libraries(sharpness PRIVATE vantrel_warnings)
