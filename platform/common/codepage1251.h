// Windows-1251 (the code page of the layer's A strings) to and from UTF-8 and Unicode code
// points, for the edges where text leaves the platform: SDL titles and boxes, file names, fonts.
#ifndef PLATFORM_COMMON_CODEPAGE1251_H
#define PLATFORM_COMMON_CODEPAGE1251_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform_common::codepage1251 {

// The code point of one Windows-1251 byte.
uint32_t ToCodePoint(unsigned char byte);
// The Windows-1251 byte of a code point, or -1 when the code page has none.
int FromCodePoint(uint32_t codePoint);

std::string ToUtf8(const char* text, size_t length);
std::string ToUtf8(const char* text);
// Characters the code page lacks, and malformed UTF-8, become `replacement`.
std::string FromUtf8(const char* utf8, size_t length, char replacement = '?');
std::string FromUtf8(const char* utf8, char replacement = '?');

}  // namespace platform_common::codepage1251

#endif
