# The About box's web addresses: only https addresses that survive the resource script, C
# strings, a button caption and the browser's command line are accepted when configuring.
# Usage: cmake -P check-links.cmake (from anywhere).
set(links ${CMAKE_CURRENT_LIST_DIR}/../../cmake/about_links.cmake)
set(failures 0)

# <address> <1 when accepted, 0 when refused>
set(cases
  "https://talmori.example/" 1
  "https://maker.example.org" 1
  "https://maker.example.org:8443/path/page.html?id=42#top" 1
  "https://example.org/%7Euser/a-b_c~d" 1
  "http://maker.example.org/" 0
  "HTTPS://maker.example.org/" 0
  "https://" 0
  "https:///path" 0
  "ftp://maker.example.org/" 0
  "maker.example.org" 0
  "https://maker.example.org/a b" 0
  "https://maker.example.org/\"quoted\"" 0
  "https://maker.example.org/back\\slash" 0
  "https://maker.example.org/?a=1&b=2" 0
  "https://maker.example.org/\ttab" 0
  "https://maker.example.org/é" 0
  "https://maker.example.org/\nnext" 0)

list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET cases ${i} address)
  list(GET cases ${j} accepted)
  foreach(variable VANTREL_MAKER_URL VANTREL_SPONSOR_URL)
    execute_process(COMMAND ${CMAKE_COMMAND} "-D${variable}=${address}" -P ${links}
                    RESULT_VARIABLE result ERROR_VARIABLE error)
    string(REGEX REPLACE "[ \n]+" " " error "${error}") # CMake wraps its messages
    if(accepted AND NOT result EQUAL 0)
      message(SEND_ERROR "${variable}=\"${address}\" was refused: ${error}")
      math(EXPR failures "${failures} + 1")
    elseif(NOT accepted AND (result EQUAL 0 OR NOT error MATCHES "${variable} is .* must be an https address"))
      message(SEND_ERROR "${variable}=\"${address}\" was not refused with the message (${error})")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures EQUAL 0)
  message(STATUS "every address was accepted or refused as it should be")
endif()
