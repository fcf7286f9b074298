// libFuzzer target for the palette reader: each input is written to a file and read by
// CreateDirectDrawPalette on the 800x600x16 display opened once on SDL's dummy video driver.
// The palette it makes must hold the colour table's bytes (zero where the file is short).
#include "input_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OpenDisplay();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LPDIRECTDRAWPALETTE palette =
        CreateDirectDrawPalette(pDirectDraw, WriteInput("palette_fuzz.bmp", data, size));
    if (!palette) __builtin_trap();  // any readable file makes a palette
    PALETTEENTRY entries[256];
    if (palette->GetEntries(0, 0, 256, entries) != DD_OK) __builtin_trap();
    const size_t table = 54;  // the colour table of an 8-bit file, blue, green, red, reserved
    for (size_t i = 0; i < 256; ++i) {
        uint8_t bgr[3] = {};
        for (size_t c = 0; c < 3; ++c)
            if (table + 4 * i + c < size) bgr[c] = data[table + 4 * i + c];
        if (entries[i].peBlue != bgr[0] || entries[i].peGreen != bgr[1] ||
            entries[i].peRed != bgr[2])
            __builtin_trap();
    }
    palette->Release();
    return 0;
}
