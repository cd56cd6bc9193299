# Linux build: the clocks as a library for the Linux programs, and their OpenGL tests run
# natively on an X display (tests/bench/run-tests.sh starts one).
enable_language(ASM)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(Threads REQUIRED)

# The shared sources take OpenGL through the platform's header (assets/gl_api_linux.h).
set(VANTREL_PLATFORM linux)
configure_file(${CMAKE_SOURCE_DIR}/assets/gl_api.h.in ${CMAKE_BINARY_DIR}/generated/gl_api.h @ONLY)
include(${CMAKE_SOURCE_DIR}/cmake/embedded_files.cmake)

# The clocks for Linux: the shared sources, Linux's side of each seam (the *_linux and *_posix
# files) and the pictures and sounds linked in; the shared sources hold the design view and the
# frame loop that a shell drives. Like the Windows library it leaves out the model
# factory (clocks/clock_factory.cpp), which vantrel_add_program adds. cmake/linux_sound.cmake adds
# the sound backend to this target by its name, vantrel_clocks_linux.
add_library(vantrel_clocks_linux STATIC
  ${VANTREL_CLOCK_SOURCES}
  assets/embedded_data_linux.cpp
  assets/picture_stream_linux.cpp
  clocks/local_time_posix.cpp
  ${VANTREL_EMBEDDED_FILES_SOURCE})
target_include_directories(vantrel_clocks_linux PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vantrel_clocks_linux PUBLIC vantrel_core OpenGL::GL OpenGL::GLU Threads::Threads)
target_link_libraries(vantrel_clocks_linux PRIVATE vantrel_warnings)
# What vantrel_add_program gives a Linux program: the library, which holds the pictures and sounds.
set(VANTREL_CLOCKS_LIBRARY vantrel_clocks_linux)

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
