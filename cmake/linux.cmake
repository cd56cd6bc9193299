# Linux build: the clocks as a library for the Linux programs, and their OpenGL tests run
# natively on an X display (tests/bench/run-tests.sh starts one).
enable_language(ASM)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(Threads REQUIRED)

# The shared sources take OpenGL through the platform's header (clocks/gl_api_linux.h).
set(VANTREL_PLATFORM linux)
configure_file(${CMAKE_SOURCE_DIR}/clocks/gl_api.h.in ${CMAKE_BINARY_DIR}/generated/gl_api.h @ONLY)
include(${CMAKE_SOURCE_DIR}/cmake/embedded_files.cmake)

# The clocks for Linux: the shared sources, Linux's side of each seam (the *_linux and *_posix
# files), the pictures and sounds linked in, and the design view that a shell sets up. Like the
# Windows library it leaves out the model factory (clocks/clock_factory.cpp), which a program or
# test adds. cmake/linux_sound.cmake adds the sound backend to this target by its name,
# vantrel_clocks_linux.
add_library(vantrel_clocks_linux STATIC
  assets/embedded_data_linux.cpp
  assets/picture_stream_linux.cpp
  assets/png_bind.cpp
  assets/png_texture.cpp
  clocks/Clock.cpp
  clocks/ClockMickey.cpp
  clocks/ClockVantrel.cpp
  clocks/ClockWestminster.cpp
  clocks/chime_tasks.cpp
  clocks/local_time.cpp
  clocks/local_time_posix.cpp
  clocks/sound_player.cpp
  shell/design_view.cpp
  ${VANTREL_EMBEDDED_FILES_SOURCE})
target_include_directories(vantrel_clocks_linux PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(vantrel_clocks_linux PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra>)
target_link_libraries(vantrel_clocks_linux PUBLIC vantrel_core OpenGL::GL OpenGL::GLU Threads::Threads)

if(VANTREL_TESTS)
  include(${CMAKE_SOURCE_DIR}/tests/linux/tests.cmake)
endif()

# The sound backend, and the hack with its options file and package, come from their own files.
# Without a sound backend the clocks run silent.
include(${CMAKE_SOURCE_DIR}/cmake/linux_sound.cmake OPTIONAL RESULT_VARIABLE VANTREL_LINUX_SOUND)
if(NOT VANTREL_LINUX_SOUND)
  target_sources(vantrel_clocks_linux PRIVATE clocks/sound_backend_silent.cpp)
endif()
include(${CMAKE_SOURCE_DIR}/cmake/linux_hack.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/bench/bench_linux.cmake OPTIONAL)
