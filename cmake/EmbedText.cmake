# cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=name -P EmbedText.cmake
# Writes a C++ source whose zq::FUNCTION() returns the bytes of INPUT as a
# std::string_view, so a text file ships inside the program.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# Lines of 16 bytes keep the source readable to a compiler's diagnostics.
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Made by cmake/EmbedText.cmake from ${INPUT}.\n"
  "#include <string_view>\n\nnamespace zq {\n\nnamespace {\n"
  "constexpr char kBytes[${size} + 1] = {\n${bytes}'\\0'};\n}  // namespace\n\n"
  "std::string_view ${FUNCTION}() { return std::string_view(kBytes, ${size}); }\n\n"
  "}  // namespace zq\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
