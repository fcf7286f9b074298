// FillRect and LoadImageA's bitmaps from files: user32's side of gdi32's brushes and bitmaps.
#include "gdi32/gdi32_dc.h"

#include <windows.h>

#include <vector>

// A brush handle of 1 to 31 names a system colour (COLOR_* + 1); those are not kept here.
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (!rect || !brush) return 0;
    return platform_gdi32::FillWithBrush(dc, *rect, brush) ? 1 : 0;
}

// Bitmaps from files only (LR_LOADFROMFILE), read whole and handed to gdi32's BMP reader; the
// size arguments are not applied (a bitmap keeps the file's size).
HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height,
                         UINT flags)
{
    (void)instance, (void)width, (void)height;
    if (!name || type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    constexpr DWORD kFileMax = 1u << 30;
    const DWORD size = GetFileSize(file, nullptr);
    std::vector<uint8_t> data;
    DWORD read = 0;
    bool ok = size != INVALID_FILE_SIZE && size <= kFileMax;
    if (ok) {
        data.resize(size);
        ok = ReadFile(file, data.data(), size, &read, nullptr) && read == size;
    }
    CloseHandle(file);
    if (!ok) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return platform_gdi32::LoadBitmapFile(data.data(), data.size(),
                                          (flags & LR_CREATEDIBSECTION) != 0);
}
