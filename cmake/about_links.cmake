# The maker's and the sponsor's web addresses: the About box shows them on its two buttons and
# opens them in the browser. A distributor sets them when configuring the build, for example
#   cmake --preset windows-x64 -DVANTREL_MAKER_URL=https://maker.example.org/
# The defaults are placeholders under the reserved .example domain.
set(VANTREL_MAKER_URL "https://talmori.example" CACHE STRING "The maker's https address, opened from the About box")
set(VANTREL_SPONSOR_URL "https://orchardlane.example" CACHE STRING "The sponsor's https address, opened from the About box")

# An https address with a host name, made only of characters that stay intact in the resource
# script's strings, in C strings, on a button (where '&' would mark a shortcut key) and on the
# browser's command line: no quotes, backslashes, blanks, control or non-ASCII characters.
foreach(variable VANTREL_MAKER_URL VANTREL_SPONSOR_URL)
  if(NOT "${${variable}}" MATCHES "^https://[A-Za-z0-9][A-Za-z0-9.-]*(:[0-9]+)?(/[A-Za-z0-9._~!$'()*+,;=:@/?#%-]*)?$")
    message(FATAL_ERROR "${variable} is \"${${variable}}\": it must be an https address such as "
      "https://example.org/page, without quotes, backslashes, blanks, '&', control or non-ASCII characters.")
  endif()
endforeach()

# Run as a script (cmake -P), the file only checks the addresses given with -D.
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

configure_file(${CMAKE_SOURCE_DIR}/assets/about_links.h.in ${CMAKE_BINARY_DIR}/generated/about_links.h @ONLY)
target_include_directories(vantrel_core PUBLIC ${CMAKE_BINARY_DIR}/generated)
