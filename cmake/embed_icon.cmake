# Writes a C++ file that registers the bytes of an icon file as icon resource ID.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}.\n"
"#include <cstddef>\n"
"void PlatformRegisterIcon(int id, const unsigned char* data, size_t size);\n"
"namespace {\n"
"const unsigned char kIcon[] = {${bytes}};\n"
"const int kRegistered = (PlatformRegisterIcon(${ID}, kIcon, sizeof kIcon), 0);\n"
"}\n")
