# Windows build: the saver, its tests under Wine and the benchmarks.
set(VANTREL_MANIFEST_ARCH "amd64" CACHE STRING "processorArchitecture of the application manifest")
# The project's version is the only one: the version block, the manifest and the packages
# (tools/dist) take it from here, in the four parts that Windows versions have.
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "The project's version ${PROJECT_VERSION} must have four parts, such as 4.3.3.1")
endif()
string(REPLACE "." "," VANTREL_VERSION_NUMBERS ${PROJECT_VERSION})
string(REPLACE "." ", " VANTREL_VERSION_TEXT ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/assets/vantrel_version.h.in ${CMAKE_BINARY_DIR}/generated/vantrel_version.h @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/assets/Vantrel.manifest.in ${CMAKE_BINARY_DIR}/generated/Vantrel.manifest @ONLY)

# Reproducible: two builds of one commit, in different folders and at different times, give
# the same bytes. No build paths in what the compiler writes (__FILE__, debug information; the
# build folder's map comes last, so it wins inside a build under the sources), and no time in
# the PE header. Set here, in the directory's flags, so that every target gets them.
set(VANTREL_PREFIX_MAPS "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
set(CMAKE_C_FLAGS "${CMAKE_C_FLAGS} ${VANTREL_PREFIX_MAPS}")
set(CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS} ${VANTREL_PREFIX_MAPS}")
set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -Wl,--no-insert-timestamp")

# The shared sources take OpenGL through the platform's header (assets/gl_api_win32.h).
set(VANTREL_PLATFORM win32)
configure_file(${CMAKE_SOURCE_DIR}/assets/gl_api.h.in ${CMAKE_BINARY_DIR}/generated/gl_api.h @ONLY)

# Everything of the saver except its entry point and the model factory, so that tests can link it:
# the clocks' shared sources, Windows' side of their seams (the *_win32 files), the settings'
# registry store and dialogs, and the host and its saver window.
add_library(vantrel_win STATIC
  ${VANTREL_CLOCK_SOURCES}
  assets/embedded_data_win32.cpp
  assets/picture_stream_win32.cpp
  clocks/local_time_win32.cpp
  clocks/sound_backend_win32.cpp
  settings/about_dialog_win32.cpp
  settings/config_dialog_win32.cpp
  settings/settings_store_win32.cpp
  shell/win32/saver_host.cpp
  shell/win32/saver_shell.cpp)
target_include_directories(vantrel_win PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vantrel_win PUBLIC vantrel_core opengl32 glu32 winmm msacm32 comctl32 gdi32 user32 advapi32 shell32)
target_link_libraries(vantrel_win PRIVATE vantrel_warnings)

# The resource script names many generated files; CMake does not see them by itself.
file(GLOB_RECURSE VANTREL_ASSET_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/art/* ${CMAKE_SOURCE_DIR}/assets/sounds/* ${CMAKE_SOURCE_DIR}/assets/dialogs/*)
set(VANTREL_RC ${CMAKE_SOURCE_DIR}/assets/Vantrel_win32.rc)
set_source_files_properties(${VANTREL_RC} PROPERTIES
  OBJECT_DEPENDS "${VANTREL_ASSET_FILES};${CMAKE_SOURCE_DIR}/assets/embedded_files.rc;${CMAKE_BINARY_DIR}/generated/Vantrel.manifest;${CMAKE_SOURCE_DIR}/assets/resource_ids.h;${CMAKE_BINARY_DIR}/generated/about_links.h")
set_property(SOURCE ${VANTREL_RC} APPEND PROPERTY OBJECT_DEPENDS ${CMAKE_BINARY_DIR}/generated/vantrel_version.h)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_BINARY_DIR}/generated -I${CMAKE_SOURCE_DIR}/assets")

# What vantrel_add_program gives a Windows program: the saver's library and its resources.
set(VANTREL_CLOCKS_LIBRARY vantrel_win)
set(VANTREL_PROGRAM_RESOURCES ${VANTREL_RC})

vantrel_add_program(Vantrel WIN32 shell/win32/saver_main.cpp)
set_target_properties(Vantrel PROPERTIES SUFFIX ".scr")
# ASLR and DEP, said outright rather than left to the linker's defaults.
target_link_options(Vantrel PRIVATE -Wl,--dynamicbase -Wl,--nxcompat)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  target_link_options(Vantrel PRIVATE -Wl,--high-entropy-va)
endif()

if(VANTREL_TESTS)
  include(${CMAKE_SOURCE_DIR}/tests/win/tests.cmake)
  include(${CMAKE_SOURCE_DIR}/bench/bench.cmake OPTIONAL)
endif()

if(VANTREL_TESTS)
  add_test(NAME scr.binaries COMMAND ${CMAKE_SOURCE_DIR}/tests/bench/check-binaries.sh
           $<TARGET_FILE:Vantrel> ${VANTREL_X86_BUILD}/Vantrel.scr)
  add_test(NAME scr.hardening.x64 COMMAND ${CMAKE_SOURCE_DIR}/tests/bench/check-hardening.sh
           x86_64-w64-mingw32-objdump $<TARGET_FILE:Vantrel> x64)
  add_test(NAME scr.hardening.x86 COMMAND ${CMAKE_SOURCE_DIR}/tests/bench/check-hardening.sh
           i686-w64-mingw32-objdump ${VANTREL_X86_BUILD}/Vantrel.scr x86)
  # The check itself: a program built without any of it is refused on every count.
  add_executable(unhardened ${CMAKE_SOURCE_DIR}/tests/win/fixtures/unhardened.cpp)
  target_link_libraries(unhardened PRIVATE vantrel_warnings)
  target_link_options(unhardened PRIVATE
    -Wl,--disable-dynamicbase -Wl,--disable-nxcompat -Wl,--disable-high-entropy-va -Wl,--disable-reloc-section)
  add_test(NAME scr.hardening_refuses_unhardened COMMAND ${CMAKE_SOURCE_DIR}/tests/bench/check-hardening.sh
           x86_64-w64-mingw32-objdump $<TARGET_FILE:unhardened> x64)
  set_tests_properties(scr.hardening_refuses_unhardened PROPERTIES WILL_FAIL TRUE)
  include(${CMAKE_SOURCE_DIR}/tests/dist/tests.cmake)
endif()
