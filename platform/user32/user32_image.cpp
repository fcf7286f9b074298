// FillRect, LoadBitmapA and LoadImageA's bitmaps from files and from the program's resources:
// user32's side of gdi32's brushes and bitmaps.
#include "gdi32/gdi32_dc.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// A brush handle of 1 to 31 names a system colour (COLOR_* + 1); those are not kept here.
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (!rect || !brush) return 0;
    return platform_gdi32::FillWithBrush(dc, *rect, brush) ? 1 : 0;
}

namespace {

uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }

// A bitmap resource is a BMP file without its 14-byte file header: the header is put back in
// front (its pixel offset from the DIB header's size, masks and colour table) and the whole
// handed to gdi32's reader, which checks every field.
HBITMAP BitmapFromResource(HINSTANCE instance, LPCSTR name, bool dibSection)
{
    HRSRC found = FindResourceA(instance, name, RT_BITMAP);
    if (!found) return nullptr;
    const auto* dib = static_cast<const uint8_t*>(LockResource(LoadResource(instance, found)));
    const DWORD size = SizeofResource(instance, found);
    if (!dib || size < 12) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const uint32_t headerSize = Read32(dib);
    size_t table = 0;
    if (headerSize == 12) {  // BITMAPCOREHEADER: three-byte entries, always the full table
        unsigned bits = dib[10] | dib[11] << 8;
        table = bits <= 8 ? 3u << bits : 0;
    } else if (size >= 40) {
        unsigned bits = dib[14] | dib[15] << 8;
        uint32_t compression = Read32(dib + 16), used = Read32(dib + 32);
        size_t colours = used ? used : bits <= 8 ? 1u << bits : 0;
        if (colours > 256) colours = 256;
        table = 4 * colours;
        if (headerSize == 40 && (compression == BI_BITFIELDS || compression == 6)) table += 12;
    }
    std::vector<uint8_t> file(14 + static_cast<size_t>(size));
    const uint64_t offset = 14 + uint64_t{headerSize} + table;
    const uint64_t total = file.size();
    file[0] = 'B', file[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        file[2 + i] = static_cast<uint8_t>(total >> (8 * i));
        file[10 + i] = static_cast<uint8_t>(std::min<uint64_t>(offset, 0xFFFFFFFFu) >> (8 * i));
    }
    std::copy(dib, dib + size, file.begin() + 14);
    return platform_gdi32::LoadBitmapFile(file.data(), file.size(), dibSection);
}

HANDLE ImageFromFile(LPCSTR name, UINT flags)
{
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

}  // namespace

// Bitmaps from files (LR_LOADFROMFILE) or the program's resources, and icons from its
// resources; the size arguments are not applied (an image keeps its own size).
HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height,
                         UINT flags)
{
    (void)width, (void)height;
    if (!name || (flags & LR_LOADFROMFILE && type != IMAGE_BITMAP)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (flags & LR_LOADFROMFILE) return ImageFromFile(name, flags);
    switch (type) {
    case IMAGE_BITMAP: return BitmapFromResource(instance, name, flags & LR_CREATEDIBSECTION);
    case IMAGE_ICON: return LoadIconA(instance, name);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

// A bitmap of the screen's format from the program's bitmap resource.
HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    if (!instance || !name) {  // the system's own bitmaps (OBM_*) are not kept here
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return BitmapFromResource(instance, name, false);
}
