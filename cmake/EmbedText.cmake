# cmake -DINPUT=FILE -DOUTPUT=HEADER -DNAME=kName -P EmbedText.cmake
# Writes a header that holds the bytes of FILE as the string_view constant NAME,
# so that the program carries a copy of a file it ships beside itself.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
get_filename_component(source ${INPUT} NAME)
set(text "// Made by the build from ${source}: edit that file, not this one.\n#pragma once\n\n#include <string_view>\n\n")
string(APPEND text "namespace kalvoro {\n\ninline constexpr char ${NAME}Bytes[] =")
if(length EQUAL 0)
  string(APPEND text " \"\"")
endif()
# 32 bytes a line, each as \xNN.
set(chunk 64)
foreach(start RANGE 0 ${length} ${chunk})
  if(start LESS length)
    string(SUBSTRING "${hex}" ${start} ${chunk} piece)
    string(REGEX REPLACE "(..)" "\\\\x\\1" piece "${piece}")
    string(APPEND text "\n    \"${piece}\"")
  endif()
endforeach()
# The length from the array, not from a terminating zero: the bytes may hold zeros.
string(APPEND text ";\ninline constexpr std::string_view ${NAME}(${NAME}Bytes, sizeof ${NAME}Bytes - 1);\n\n}  // namespace kalvoro\n")
file(WRITE ${OUTPUT} "${text}")
