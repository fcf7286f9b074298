// Bitmap images: a BMP file loaded into a new off-screen surface of the display's format,
// carrying ColorKey as its source colour key. GDI converts the image into the surface.
#include "display/display.h"

#include <cstring>
#include <new>

namespace {

const DWORD FileHeaderSize = 14;
const DWORD InfoHeaderSize = 40;
const DWORD ColorTableSize = 1024;

const DWORD MaskBytes = 12;  // the three colour masks of BI_BITFIELDS

// Whether `read` bytes hold the header, the colour table at 8 bits and the pixel data the
// header describes (biSizeImage bytes when run-length or otherwise encoded, else biHeight rows
// rounded up to 4 bytes). GDI reads the table biSize bytes in and bit fields' masks after the
// 40-byte header, so both count as header. Nothing overflows 64 bits: width and height are
// positive 32-bit values and a pixel has at most 32 bits.
bool HoldsWhatTheHeaderDescribes(const BITMAPINFOHEADER& header, DWORD read)
{
    const bool bitFields = header.biCompression == BI_BITFIELDS;
    unsigned long long headerBytes = InfoHeaderSize + (bitFields ? MaskBytes : 0);
    if (header.biSize > headerBytes) headerBytes = header.biSize;
    unsigned long long data = header.biSizeImage;
    if (header.biCompression == BI_RGB || bitFields)
        data = (static_cast<unsigned long long>(header.biWidth) * header.biBitCount + 31) / 32 * 4 *
               static_cast<unsigned long long>(header.biHeight);
    return read >= headerBytes + (header.biBitCount == 8 ? ColorTableSize : 0) + data;
}

}  // namespace

bool SetSurfaceColorKey(LPDIRECTDRAWSURFACE7 surface)
{
    DDCOLORKEY key;
    key.dwColorSpaceLowValue = ColorKey;
    key.dwColorSpaceHighValue = ColorKey;
    return surface->SetColorKey(DDCKEY_SRCBLT, &key) == DD_OK;
}

LPDIRECTDRAWSURFACE7 LoadBitmapSurface(const char* fileName)
{
    HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    const DWORD fileSize = GetFileSize(file, nullptr);
    if (fileSize == INVALID_FILE_SIZE || fileSize < FileHeaderSize + InfoHeaderSize) {
        CloseHandle(file);
        return nullptr;
    }
    const DWORD size = fileSize - FileHeaderSize;
    BYTE* buffer = new (std::nothrow) BYTE[size];
    if (!buffer) {
        CloseHandle(file);
        return nullptr;
    }
    DWORD read = 0;
    SetFilePointer(file, FileHeaderSize, nullptr, FILE_BEGIN);
    ReadFile(file, buffer, size, &read, nullptr);
    CloseHandle(file);

    BITMAPINFOHEADER header;
    std::memset(&header, 0, sizeof(header));
    std::memcpy(&header, buffer, read < sizeof(header) ? read : sizeof(header));
    const WORD bits = header.biBitCount;
    if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) || header.biWidth <= 0 || header.biHeight <= 0 ||
        read < InfoHeaderSize || !HoldsWhatTheHeaderDescribes(header, read)) {
        delete[] buffer;
        return nullptr;
    }

    LPDIRECTDRAWSURFACE7 surface = CreateOffscreenSurface(header.biWidth, header.biHeight);
    if (!surface) {
        delete[] buffer;
        return nullptr;
    }
    SetSurfaceColorKey(surface);
    const BYTE* pixels = buffer + (bits == 8 ? InfoHeaderSize + ColorTableSize : InfoHeaderSize);
    HDC dc;
    if (surface->GetDC(&dc) == DD_OK) {
        StretchDIBits(dc, 0, 0, header.biWidth, header.biHeight, 0, 0, header.biWidth, header.biHeight, pixels,
                      reinterpret_cast<const BITMAPINFO*>(buffer), DIB_RGB_COLORS, SRCCOPY);
        surface->ReleaseDC(dc);
    }
    delete[] buffer;
    return surface;
}
