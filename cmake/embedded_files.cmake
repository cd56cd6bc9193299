# The pictures and sounds of a Linux program: every "PNG" and "WAVE" line of
# assets/embedded_files.rc, which the Windows resource script includes, becomes a file linked into
# the program under the same id, with a table that assets/embedded_data_linux.cpp searches. That
# file stays the one list of them.
# Sets VANTREL_EMBEDDED_FILES_SOURCE to the generated assembly file.
set(embedded_list ${CMAKE_SOURCE_DIR}/assets/embedded_files.rc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${embedded_list})
file(STRINGS ${embedded_list} rc_lines REGEX "^[0-9]+[ \t]+(PNG|WAVE)[ \t]+\"[^\"]+\"")

set(blobs "")
set(table "")
set(embedded_paths "")
set(count 0)
foreach(line IN LISTS rc_lines)
  string(REGEX MATCH "^([0-9]+)[ \t]+(PNG|WAVE)[ \t]+\"([^\"]+)\"" matched "${line}")
  set(path ${CMAKE_SOURCE_DIR}/assets/${CMAKE_MATCH_3})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "assets/embedded_files.rc names ${CMAKE_MATCH_3}, which is not there")
  endif()
  list(APPEND embedded_paths ${path})
  string(APPEND blobs "  .balign 16\nvantrel_file_${count}:\n  .incbin \"${path}\"\nvantrel_file_${count}_end:\n")
  string(APPEND table "  .quad vantrel_type_${CMAKE_MATCH_2}, vantrel_file_${count}, vantrel_file_${count}_end, ${CMAKE_MATCH_1}\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "assets/embedded_files.rc lists no \"PNG\" or \"WAVE\" file")
endif()

set(VANTREL_EMBEDDED_FILES_SOURCE ${CMAKE_BINARY_DIR}/generated/embedded_files.S)
# Written only when it changes (file(CONFIGURE) keeps an unchanged file as it is).
file(CONFIGURE OUTPUT ${VANTREL_EMBEDDED_FILES_SOURCE} @ONLY CONTENT
"/* Made by cmake/embedded_files.cmake from the PNG and WAVE lines of assets/embedded_files.rc. */
  .section .rodata.vantrel_files, \"a\"
vantrel_type_PNG:
  .asciz \"PNG\"
vantrel_type_WAVE:
  .asciz \"WAVE\"
${blobs}
  .section .data.rel.ro.vantrel_files, \"aw\"
  .balign 8
/* Each entry: type, first byte, end, id (struct EmbeddedFile). */
  .globl g_aEmbeddedFiles
g_aEmbeddedFiles:
${table}
  .globl g_nEmbeddedFileCount
g_nEmbeddedFileCount:
  .quad ${count}
  .section .note.GNU-stack, \"\", %progbits
")
set_source_files_properties(${VANTREL_EMBEDDED_FILES_SOURCE} PROPERTIES OBJECT_DEPENDS "${embedded_paths}")
