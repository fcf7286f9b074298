// What an outside reader makes of a BMP file: Debian's Python PIL decodes it, for tests that
// check the screenshots they write. Linux only: the Windows build runs under Wine, which cannot
// start the reader.
#ifndef TESTS_GAME_SCREENSHOT_READER_H
#define TESTS_GAME_SCREENSHOT_READER_H

#ifndef _WIN32
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace screenshot_reader {

using Bytes = std::vector<unsigned char>;

// An image as an outside reader decodes it: PIL's mode ("P" with its palette, or "RGB"),
// and its pixels top row first.
struct Decoded {
    int width = 0, height = 0;
    std::string mode;
    Bytes palette;  // RGB triples
    Bytes pixels;   // one byte per pixel in "P", three in "RGB"
};

// Debian's python3 (the one that has python3-pil), not whatever python3 is first on PATH.
inline Decoded DecodeWithPil(const std::string& file)
{
    static const char script[] =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1]); im.load()\n"
        "pal = bytes(im.getpalette()[:768]) if im.mode == 'P' else b''\n"
        "if im.mode not in ('P', 'L'): im = im.convert('RGB')\n"
        "out = open(sys.argv[2], 'wb')\n"
        "out.write(('%d %d %s %d\\n' % (im.width, im.height, im.mode, len(pal))).encode())\n"
        "out.write(pal); out.write(im.tobytes())\n";
    const std::string scriptFile = "decode.py", out = "decoded.bin";
    std::ofstream(scriptFile) << script;
    const std::string command = "/usr/bin/python3 " + scriptFile + " '" + file + "' " + out;
    Decoded d;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "PIL could not read " << file;
        return d;
    }
    std::ifstream in(out, std::ios::binary);
    size_t paletteSize = 0;
    in >> d.width >> d.height >> d.mode >> paletteSize;
    in.get();
    d.palette.resize(paletteSize);
    in.read(reinterpret_cast<char*>(d.palette.data()), static_cast<std::streamsize>(paletteSize));
    d.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return d;
}

// A 16-bit BI_RGB pixel as BMP readers take it: 5-5-5, each field scaled by 255 / 31.
inline void Decode555(DWORD v, unsigned char* rgb)
{
    rgb[0] = static_cast<unsigned char>((v >> 10 & 31) * 255 / 31);
    rgb[1] = static_cast<unsigned char>((v >> 5 & 31) * 255 / 31);
    rgb[2] = static_cast<unsigned char>((v & 31) * 255 / 31);
}

}  // namespace screenshot_reader

#endif
#endif
