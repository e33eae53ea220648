# Turns a 64tass label list (lines "name = $hex") into a C++ header that
# declares each label as an inline constexpr int in namespace
# morvalen::NAMESPACE, so that C++ reads the assembler's addresses instead of
# copies of them.
file(STRINGS "${INPUT}" lines)
set(body "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*\\$([0-9a-fA-F]+)$")
    message(FATAL_ERROR "${INPUT}: cannot read label line '${line}'")
  endif()
  string(APPEND body "inline constexpr int ${CMAKE_MATCH_1} = 0x${CMAKE_MATCH_2};\n")
endforeach()
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n#pragma once\n\nnamespace morvalen::${NAMESPACE} {\n\n${body}\n}  // namespace morvalen::${NAMESPACE}\n")
