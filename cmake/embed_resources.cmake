# Writes a C++ file that carries a compiled resource file (.res) in the program and hands it to
# the platform when the program starts. The bytes come in through the assembler's .incbin, so a
# file of any size costs no generated source text.
file(WRITE ${OUTPUT}
"// Generated: the resources of ${INPUT}.\n"
"#include <cstddef>\n"
"void PlatformRegisterResources(const unsigned char* data, size_t size);\n"
"extern \"C\" const unsigned char ${SYMBOL}[];\n"
"extern \"C\" const unsigned char ${SYMBOL}_end[];\n"
"__asm__(\".pushsection .rodata\\n\"\n"
"        \".balign 16\\n\"\n"
"        \".local ${SYMBOL}\\n\"\n"
"        \"${SYMBOL}:\\n\"\n"
"        \".incbin \\\"${INPUT}\\\"\\n\"\n"
"        \".local ${SYMBOL}_end\\n\"\n"
"        \"${SYMBOL}_end:\\n\"\n"
"        \".popsection\\n\");\n"
"namespace {\n"
"const int kRegistered = (PlatformRegisterResources(${SYMBOL},\n"
"    static_cast<size_t>(${SYMBOL}_end - ${SYMBOL})), 0);\n"
"}\n")
