// Windows-1251 <-> UTF-8 through the code page's 128-entry upper table. A table rather than
// iconv: the conversions run per string and per glyph, and a table needs no descriptor state.
#include "common/codepage1251.h"

#include <cstring>

namespace {

// Code points of bytes 0x80..0xFF. 0x98 is unassigned in the code page; it maps to U+0098 so
// that every byte survives a round trip.
const uint16_t kUpper[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[*pos], advancing *pos; false for a malformed one
// (then *pos has moved past its first byte).
bool DecodeUtf8(const unsigned char* text, size_t length, size_t* pos, uint32_t* cp)
{
    unsigned char lead = text[(*pos)++];
    if (lead < 0x80) {
        *cp = lead;
        return true;
    }
    int extra;
    uint32_t value, minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    if (length - *pos < static_cast<size_t>(extra)) return false;
    for (int i = 0; i < extra; ++i) {
        unsigned char next = text[*pos + i];
        if ((next & 0xC0) != 0x80) return false;
        value = value << 6 | (next & 0x3F);
    }
    *pos += extra;
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    *cp = value;
    return true;
}

}  // namespace

namespace platform_common::codepage1251 {

uint32_t ToCodePoint(unsigned char byte) { return byte < 0x80 ? byte : kUpper[byte - 0x80]; }

int FromCodePoint(uint32_t codePoint)
{
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    if (codePoint >= 0x0410 && codePoint <= 0x044F)
        return static_cast<int>(codePoint - 0x0410 + 0xC0);
    for (int i = 0; i < 0x40; ++i)
        if (kUpper[i] == codePoint) return 0x80 + i;
    return -1;
}

std::string ToUtf8(const char* text, size_t length)
{
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i)
        AppendUtf8(out, ToCodePoint(static_cast<unsigned char>(text[i])));
    return out;
}

std::string ToUtf8(const char* text)
{
    return text ? ToUtf8(text, std::strlen(text)) : std::string();
}

std::string FromUtf8(const char* utf8, size_t length, char replacement)
{
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    size_t pos = 0;
    while (pos < length) {
        uint32_t cp = 0;
        int byte = DecodeUtf8(bytes, length, &pos, &cp) ? FromCodePoint(cp) : -1;
        out += byte < 0 ? replacement : static_cast<char>(byte);
    }
    return out;
}

std::string FromUtf8(const char* utf8, char replacement)
{
    return utf8 ? FromUtf8(utf8, std::strlen(utf8), replacement) : std::string();
}

}  // namespace platform_common::codepage1251
