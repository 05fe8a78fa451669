# The window draws some twenty of the icon font's two thousand symbols, the ones Theme.qml names; the
# bundle carries only those, which Qt registers and lays out faster and keeps in less memory.
#   cmake -DTHEME=<Theme.qml> -DFONT=<the whole font> -DOUTPUT=<the subset> -DSUBSET=<pyftsubset> -P <this>
file(STRINGS "${THEME}" lines REGEX "\"\\\\u[0-9a-fA-F]+\"")
set(unicodes "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "\\\\u([0-9a-fA-F]+)" found "${line}")
  list(APPEND unicodes "U+${CMAKE_MATCH_1}")
endforeach()
list(LENGTH unicodes count)
if(count EQUAL 0)
  message(FATAL_ERROR "no symbol found in ${THEME}")
endif()
list(JOIN unicodes "," joined)
# Symbols are asked for by code point, so the font's ligatures (its symbols by name) are left out.
execute_process(
  COMMAND "${SUBSET}" "${FONT}" "--unicodes=${joined}" "--layout-features=" "--output-file=${OUTPUT}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pyftsubset failed on ${FONT}")
endif()
