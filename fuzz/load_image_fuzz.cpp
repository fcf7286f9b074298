// libFuzzer target for LoadImageA's BMP files: each input is written to a file and loaded both
// as a DIB section and as a bitmap of the screen's format, then copied and read back.
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = WriteInput("load_image_fuzz.bmp", data, size);
    for (UINT flags : {LR_LOADFROMFILE | LR_CREATEDIBSECTION, LR_LOADFROMFILE}) {
        HBITMAP bitmap =
            static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, flags));
        if (!bitmap) continue;
        HDC dc = CreateCompatibleDC(nullptr), copy = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBITMAP target = CreateBitmap(16, 16, 1, 32, nullptr);
        HGDIOBJ oldTarget = SelectObject(copy, target);
        BitBlt(copy, -3, -3, 16, 16, dc, 0, 0, SRCCOPY);
        GetPixel(dc, 0, 0);
        SelectObject(copy, oldTarget);
        SelectObject(dc, old);
        DeleteDC(copy);
        DeleteDC(dc);
        DeleteObject(target);
        DeleteObject(bitmap);
    }
    return 0;
}
