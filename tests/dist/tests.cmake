# What we ship, signed: run in the bench like the end-to-end scripts (Wine installs and runs the
# signed saver). The reproducibility check builds everything twice more: `make dist-check`.
add_test(NAME dist.signing COMMAND ${CMAKE_SOURCE_DIR}/tests/dist/signing.sh ${CMAKE_BINARY_DIR})
set_tests_properties(dist.signing PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE
                     ENVIRONMENT VANTREL_X86_BUILD=${VANTREL_X86_BUILD})
