# The Linux hack's Debian package (make deb: build/linux/vantrel_<version>_amd64.deb), and the
# checks of what it ships: the options file against the program, the package's contents and
# lintian, its installation and removal with dpkg, the installed program's bad starts and its
# -register, and the hack started by the real XScreenSaver daemon and by MATE's screen saver.
# Included at the end of cmake/linux_hack.cmake, which defines the program (the target vantrel).
set(VANTREL_DEB ${CMAKE_BINARY_DIR}/vantrel_${PROJECT_VERSION}_amd64.deb)
file(GLOB VANTREL_DEB_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/linux/* ${CMAKE_SOURCE_DIR}/tools/deb/*)
add_custom_command(OUTPUT ${VANTREL_DEB}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/deb/make-deb.sh $<TARGET_FILE:vantrel> ${PROJECT_VERSION} ${VANTREL_MAKER_URL}
    ${VANTREL_DEB}
  DEPENDS vantrel ${VANTREL_DEB_INPUTS}
  COMMENT "Building the Debian package vantrel_${PROJECT_VERSION}_amd64.deb")
add_custom_target(deb ALL DEPENDS ${VANTREL_DEB})

if(NOT VANTREL_TESTS)
  return()
endif()
set(linux_tests ${CMAKE_SOURCE_DIR}/tests/linux)
add_test(NAME linux.options_file
  COMMAND ${linux_tests}/options_file.sh $<TARGET_FILE:vantrel> ${CMAKE_SOURCE_DIR}/assets/linux/vantrel.xml)
add_test(NAME linux.package
  COMMAND ${linux_tests}/package.sh ${VANTREL_DEB} $<TARGET_FILE:vantrel> ${PROJECT_VERSION} ${VANTREL_MAKER_URL})
# The tests of the installed program install the package into this machine (as root; without
# root they are skipped) and remove it after them.
add_test(NAME linux.install COMMAND ${linux_tests}/install.sh install ${VANTREL_DEB})
add_test(NAME linux.remove COMMAND ${linux_tests}/install.sh remove ${VANTREL_DEB})
set_tests_properties(linux.install PROPERTIES FIXTURES_SETUP vantrel_installed)
set_tests_properties(linux.remove PROPERTIES FIXTURES_CLEANUP vantrel_installed)
add_test(NAME linux.installed_program COMMAND ${linux_tests}/installed_program.sh ${CMAKE_BINARY_DIR})
add_test(NAME linux.xscreensaver COMMAND ${linux_tests}/xscreensaver.sh ${CMAKE_BINARY_DIR})
set_tests_properties(linux.xscreensaver PROPERTIES ENVIRONMENT VANTREL_E2E_AHEAD=1 RESOURCE_LOCK sound_timing TIMEOUT 400)
add_test(NAME linux.mate_screensaver COMMAND ${linux_tests}/mate_screensaver.sh ${CMAKE_BINARY_DIR})
set_tests_properties(linux.mate_screensaver PROPERTIES ENVIRONMENT VANTREL_E2E_AHEAD=1 RESOURCE_LOCK sound_timing TIMEOUT 200)
set_tests_properties(linux.installed_program PROPERTIES TIMEOUT 120)
set_tests_properties(linux.install linux.remove linux.installed_program linux.xscreensaver linux.mate_screensaver
  PROPERTIES SKIP_RETURN_CODE 77)
set_tests_properties(linux.installed_program linux.xscreensaver linux.mate_screensaver PROPERTIES
  FIXTURES_REQUIRED vantrel_installed)
