# The Linux hack: the program vantrel on the clocks' Linux library, and its tests on Xvfb.
find_package(X11 REQUIRED)

# The hack's window and GLX context, which the Linux frame benchmark draws on too.
add_library(vantrel_glx_window STATIC shell/glx_window_linux.cpp)
target_link_libraries(vantrel_glx_window PUBLIC vantrel_clocks_linux OpenGL::GLX X11::X11 PRIVATE vantrel_warnings)

vantrel_add_program(vantrel
  shell/hack_main_linux.cpp
  shell/hack_shell_linux.cpp)
target_link_libraries(vantrel PRIVATE vantrel_glx_window)
install(TARGETS vantrel RUNTIME DESTINATION libexec/xscreensaver)

if(VANTREL_TESTS)
  # A window of another program's, for the hack to draw on (as XScreenSaver's is).
  add_executable(test_window tests/linux/test_window.cpp)
  target_link_libraries(test_window PRIVATE OpenGL::GLX X11::X11 vantrel_warnings)
  # Preloaded into the hack, a GL library that gives no display list after the first (the
  # banner's): every clock fails to start.
  add_library(no_lists SHARED tests/linux/no_lists.c)
  target_link_libraries(no_lists PRIVATE ${CMAKE_DL_LIBS})
  # Starts displays of its own, so it needs none from the caller.
  add_test(NAME linux.hack COMMAND ${CMAKE_SOURCE_DIR}/tests/linux/hack.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(linux.hack PROPERTIES TIMEOUT 300)
  # -register on files as users keep them, and on a full disk (as root; skipped otherwise).
  add_test(NAME linux.register COMMAND ${CMAKE_SOURCE_DIR}/tests/linux/register.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(linux.register PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77)
endif()

include(${CMAKE_SOURCE_DIR}/cmake/linux_package.cmake OPTIONAL)
