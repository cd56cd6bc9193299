# Windows tests, run under Wine by ctest. The bench script (tests/bench/run-tests.sh) starts
# Xvfb, PulseAudio and the wine server first and exports DISPLAY and the sound server.
set(VANTREL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEPREFIX=${VANTREL_WINEPREFIX} WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml=" ${CMAKE_SOURCE_DIR}/tests/bench/wine-run.sh)

# One ctest test per GoogleTest suite of <target>, named <prefix><suite>, with the given test
# properties (tests/win/gtest_suites.cmake lists the suites when ctest starts).
function(vantrel_add_suites target prefix)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(exe \"$<TARGET_FILE:${target}>\")
set(prefix \"${prefix}\")
set(emulator \"${CMAKE_CROSSCOMPILING_EMULATOR}\")
set(properties \"${ARGN}\")
set(list_file \"${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.txt\")
include(\"${CMAKE_SOURCE_DIR}/tests/win/gtest_suites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Most tests link the real saver, resources included. They leave the registry alone, so they
# may run side by side. Each takes one of the bench desktop's two slots (tests/bench/resources.json,
# which tests/bench/run-tests.sh gives ctest): a window of theirs takes the activation from a
# dialog under test, whose keys then go nowhere, so the dialogs' tests take both.
# The clock models' tests in tests/clocks are the same sources as on Linux, with the WGL context.
file(GLOB VANTREL_WIN_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*_test.cpp)
list(REMOVE_ITEM VANTREL_WIN_TESTS ${CMAKE_SOURCE_DIR}/tests/win/settings_store_test.cpp)
# What the saver's and the shell's tests share: windows, messages and pixels under Wine.
add_library(win_test_util STATIC ${CMAKE_SOURCE_DIR}/tests/win/win_test_util.cpp)
target_include_directories(win_test_util PUBLIC ${CMAKE_SOURCE_DIR}/tests/win)
target_link_libraries(win_test_util PUBLIC opengl32 gdi32 user32 PRIVATE vantrel_warnings)
vantrel_add_program(saver_tests ${VANTREL_WIN_TESTS}
                    ${VANTREL_CLOCK_TESTS} ${CMAKE_SOURCE_DIR}/tests/win/shell_frames.cpp
                    ${CMAKE_SOURCE_DIR}/tests/clocks/clock_context_win32.cpp)
target_include_directories(saver_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/clocks)
target_link_libraries(saver_tests PRIVATE win_test_util GTest::gtest_main)
target_compile_definitions(saver_tests PRIVATE VANTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
vantrel_add_suites(saver_tests "win." TIMEOUT 300 RESOURCE_GROUPS desktop:1)

# The shell's tests drive a recording model instead of the real clocks. They and the settings
# store's tests share the saver's registry key, so they take turns.
file(GLOB VANTREL_SHELL_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/shell/*.cpp)
vantrel_add_program(shell_tests NO_FACTORY ${VANTREL_SHELL_TESTS} ${CMAKE_SOURCE_DIR}/tests/win/settings_store_test.cpp)
target_link_libraries(shell_tests PRIVATE win_test_util GTest::gtest_main)
vantrel_add_suites(shell_tests "win." TIMEOUT 300 RESOURCE_LOCK registry RESOURCE_GROUPS desktop:1)

# The dialogs' tests open the real dialogs, store settings and point the https handler at a
# recorder: they take turns with the other registry users too.
file(GLOB VANTREL_DIALOG_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/dialogs/*.cpp)
# Not yet built with the warnings: gtest's assertions under an unbraced if warn there, and so do
# mingw-w64's own intrinsics.
add_executable(dialog_tests ${VANTREL_DIALOG_TESTS} ${VANTREL_RC})
target_link_libraries(dialog_tests PRIVATE vantrel_win GTest::gtest_main)
target_include_directories(dialog_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/win/dialogs ${CMAKE_SOURCE_DIR}/tests/win)
add_dependencies(dialog_tests url_recorder)
vantrel_add_suites(dialog_tests "win." TIMEOUT 300 RESOURCE_LOCK registry RESOURCE_GROUPS desktop:2)
# The dialogs drawn whole in each language: its row of the test runs in a process whose user
# interface is in that language, with the fonts that the system picks for it.
foreach(language en_US:English fr_FR:French de_DE:German es_ES:Spanish it_IT:Italian pt_BR:BrazilianPortuguese
        nl_NL:Dutch pl_PL:Polish ja_JP:Japanese zh_CN:SimplifiedChinese)
  string(REPLACE ":" ";" language ${language})
  list(GET language 0 locale)
  list(GET language 1 name)
  add_test(NAME win.dialogs_drawn_whole.${name}
           COMMAND /usr/bin/env LC_ALL=${locale}.UTF-8 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:dialog_tests>
                   --gtest_filter=EveryLanguage/DialogLayoutTest.*/${name})
  set_tests_properties(win.dialogs_drawn_whole.${name} PROPERTIES TIMEOUT 120 RESOURCE_LOCK registry
                       RESOURCE_GROUPS desktop:2)
endforeach()

# Small Windows programs that the end-to-end scripts use (find a message box, host a preview).
file(GLOB VANTREL_PROBES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/probes/*.cpp)
foreach(probe ${VANTREL_PROBES})
  get_filename_component(name ${probe} NAME_WE)
  add_executable(${name} ${probe})
  target_link_libraries(${name} PRIVATE user32 gdi32 winmm vantrel_warnings)
endforeach()
# The soak's floor: a window that only swaps its OpenGL buffers.
target_link_libraries(bare_swap PRIVATE opengl32)
# The DPI probe carries the saver's manifest, to show what the system makes of it.
target_sources(dpi_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/win/probes/dpi_probe.rc)
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/win/probes/dpi_probe.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_BINARY_DIR}/generated/Vantrel.manifest)

# End-to-end scripts that run the real Vantrel.scr. One that starts a bench of its own
# (e2e_bench: display, sound server and a copy of the Wine prefix) shares nothing with the
# others and runs beside them; one that uses the bench of make test runs alone. The scripts
# that record and time what they hear (ticks a quarter or half a second apart, a chime's pause,
# a sound's length, a close no slower than another) take turns and run ahead of the test beside
# them (tests/e2e/lib/e2e.sh): two of them at once, even alone on the machine, stall Wine's sound
# output now and then. The scripts that only ask whether a sound is there or not, or how loud,
# need neither.
set(VANTREL_SOUND_TIMING alarm_clock bird_clock dialogs many_monitors quiet_hours sound_playback westminster_clock)
file(GLOB VANTREL_E2E CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.sh)
foreach(script ${VANTREL_E2E})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e.${name} COMMAND ${script} ${CMAKE_BINARY_DIR})
  file(STRINGS ${script} own_bench REGEX "^ *e2e_bench ")
  if(NOT own_bench)
    set_tests_properties(e2e.${name} PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
  elseif(name IN_LIST VANTREL_SOUND_TIMING)
    # COST: the long scripts start first, while the short tests fill the gaps.
    set_tests_properties(e2e.${name} PROPERTIES TIMEOUT 600 COST 100 RESOURCE_LOCK sound_timing
                         ENVIRONMENT VANTREL_E2E_AHEAD=1)
  else()
    set_tests_properties(e2e.${name} PROPERTIES TIMEOUT 600 COST 100)
  endif()
endforeach()
# The longest by far (a noon chime alone lasts a minute): first of all.
set_tests_properties(e2e.westminster_clock PROPERTIES COST 300)

# The reliability scripts, short: a minute of soak per clock, and a close in the middle of a
# call and of the noon chime, each recorded (bird_clock.sh and westminster_clock.sh close during
# a call and a chime too; make soak runs the long ones, and a hundred closes of each kind).
add_test(NAME soak.short COMMAND ${CMAKE_SOURCE_DIR}/tests/soak/soak.sh ${CMAKE_BINARY_DIR} --minutes 1
         --out ${CMAKE_BINARY_DIR}/soak-short)
add_test(NAME soak.close_mid_sound COMMAND ${CMAKE_SOURCE_DIR}/tests/soak/close_mid_sound.sh ${CMAKE_BINARY_DIR}
         --bird 1 --chime 1)
set_tests_properties(soak.short soak.close_mid_sound PROPERTIES TIMEOUT 900 COST 200)

# Both savers and their packages: the 32-bit saver comes from the 32-bit build.
set(VANTREL_X86_BUILD ${CMAKE_SOURCE_DIR}/build/windows-x86 CACHE PATH
    "The 32-bit build whose Vantrel.scr the tests of both savers and of the packages take")
set_tests_properties(e2e.installer PROPERTIES ENVIRONMENT VANTREL_X86_BUILD=${VANTREL_X86_BUILD})
add_test(NAME scr.manifests COMMAND ${CMAKE_SOURCE_DIR}/tests/bench/check-manifest.sh
         $<TARGET_FILE:Vantrel> ${VANTREL_X86_BUILD}/Vantrel.scr $<TARGET_FILE:dpi_probe>)

# The About box's web addresses are checked when configuring: https only, nothing that breaks.
add_test(NAME config.about_links COMMAND ${CMAKE_COMMAND} -P ${CMAKE_SOURCE_DIR}/tests/bench/check-links.cmake)

# The OpenGL failure path, on the bench's second display, which has no GLX.
add_test(NAME win.shell.no_glx
  COMMAND /bin/sh -c "DISPLAY=\$VANTREL_NOGLX_DISPLAY VANTREL_GL_FAILS=1 exec \"\$@\"" sh
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:shell_tests> --gtest_filter=*FailedOpenGL*)
set_tests_properties(win.shell.no_glx PROPERTIES TIMEOUT 120 RESOURCE_LOCK registry)

# The platform-free logic's tests run on Windows too, exactly as they run natively; the
# ~/.xscreensaver edit is the Linux hack's alone (its file side checks POSIX permissions and links).
list(REMOVE_ITEM VANTREL_CORE_TESTS ${CMAKE_SOURCE_DIR}/tests/native/xscreensaver_list_test.cpp)
add_executable(core_tests ${VANTREL_CORE_TESTS})
target_link_libraries(core_tests PRIVATE vantrel_core vantrel_warnings GTest::gtest_main)
target_compile_definitions(core_tests PRIVATE VANTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
vantrel_add_suites(core_tests "win.core." TIMEOUT 300)
