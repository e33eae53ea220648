# Writes the bytes of INPUT as a comma-separated C++ initializer list to OUTPUT,
# failing unless INPUT holds exactly SIZE bytes.
file(SIZE "${INPUT}" size)
if(NOT size EQUAL SIZE)
  message(FATAL_ERROR "${INPUT} holds ${size} bytes, expected ${SIZE}")
endif()
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "${bytes}\n")
