// The screenshot writer: a rectangle of a surface as an uncompressed BMP at the display's
// depth, rows bottom-up, replacing the file only once it is whole; the size of a BMP file; the
// thin file helpers over the Win32 file calls.
#include "display/display.h"

#include <string>

namespace {

const DWORD FileHeaderSize = 14;
const DWORD InfoHeaderSize = 40;
const DWORD ColorTableSize = 1024;

void Put16(BYTE* p, unsigned v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

void Put32(BYTE* p, DWORD v)
{
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// True when the rectangle lies within the surface, so no row is read outside its memory.
bool RectInSurface(int x, int y, int w, int h, LPDIRECTDRAWSURFACE7 surface)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (surface->GetSurfaceDesc(&desc) != DD_OK) return false;
    const long long width = desc.dwWidth, height = desc.dwHeight;
    return x >= 0 && y >= 0 && w > 0 && h > 0 && x + static_cast<long long>(w) <= width &&
           y + static_cast<long long>(h) <= height;
}

// Temporary files of the writer lie beside the target as "<name>.~shot<k>.tmp", a pattern no one
// else uses; one is made fresh (CREATE_NEW) for each save, in the first of these slots it can take.
const int TemporarySlots = 8;

std::string TemporaryName(const char* fileName, int slot)
{
    return std::string(fileName) + ".~shot" + std::to_string(slot) + ".tmp";
}

// A new temporary file for the target, its name in `name`; INVALID_HANDLE_VALUE when none can be
// made. A slot's file that already exists is a leftover of a save that never ended (a killed
// program) and is removed, unless a save still writing it holds it open: a writer shares its
// file for reading only, so it cannot be deleted meanwhile and the next slot is tried. Once a
// file is made, the leftovers of the later slots go too.
HANDLE CreateTemporary(const char* fileName, std::string* name)
{
    for (int slot = 0; slot < TemporarySlots; ++slot) {
        *name = TemporaryName(fileName, slot);
        for (int attempt = 0; attempt < 2; ++attempt) {
            HANDLE file = CreateFileA(name->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                for (int later = slot + 1; later < TemporarySlots; ++later)
                    DeleteFileA(TemporaryName(fileName, later).c_str());
                return file;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return INVALID_HANDLE_VALUE;  // no folder, no access: no slot does better
            if (attempt == 0 && !DeleteFileA(name->c_str())) break;
        }
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

// The whole file is written under a temporary name beside the target, which it replaces only
// once every byte is written: a failed write, a full disk or a kill leaves the picture saved
// before as it was. On failure the temporary file is removed; a kill's is removed by the next
// save.
bool SaveScreenshot(int x, int y, int w, int h, LPDIRECTDRAWSURFACE7 surface, const char* fileName)
{
    if (!surface || !RectInSurface(x, y, w, h, surface)) return false;
    const int bytesPerPixel = ScreenBits == 8 ? 1 : ScreenBits == 16 ? 2 : 4;
    const DWORD pixelBytes = static_cast<DWORD>(w) * bytesPerPixel;
    const DWORD rowLength = (pixelBytes + 3) & ~3u;
    const DWORD imageSize = rowLength * static_cast<DWORD>(h);
    const DWORD dataOffset =
        FileHeaderSize + InfoHeaderSize + (ScreenBits == 8 ? ColorTableSize : 0);

    std::string temporary;
    HANDLE file = CreateTemporary(fileName, &temporary);
    if (file == INVALID_HANDLE_VALUE) return false;

    BYTE header[FileHeaderSize + InfoHeaderSize] = {};
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, dataOffset + imageSize);
    Put32(header + 10, dataOffset);
    Put32(header + 14, InfoHeaderSize);
    Put32(header + 18, static_cast<DWORD>(w));
    Put32(header + 22, static_cast<DWORD>(h));
    Put16(header + 26, 1);
    Put16(header + 28, ScreenBits);
    Put32(header + 34, imageSize);
    bool whole = WriteBytes(file, header, sizeof(header)) == sizeof(header);
    if (whole && ScreenBits == 8) {
        BYTE table[ColorTableSize];
        for (int i = 0; i < 256; ++i) {
            table[4 * i] = PaletteEntries[i].peBlue;
            table[4 * i + 1] = PaletteEntries[i].peGreen;
            table[4 * i + 2] = PaletteEntries[i].peRed;
            table[4 * i + 3] = PaletteEntries[i].peFlags;
        }
        whole = WriteBytes(file, table, sizeof(table)) == sizeof(table);
    }

    int pitch = 0, rows = 0;
    BYTE* pixels = nullptr;
    if (whole && GetSurfacePitch(&pitch, &rows, surface))
        pixels = static_cast<BYTE*>(LockSurface(surface));
    if (pixels) {
        const BYTE padding[3] = {0, 0, 0};
        const DWORD paddingBytes = rowLength - pixelBytes;
        for (int r = y + h - 1; r >= y && whole; --r) {
            const BYTE* row = pixels + static_cast<ptrdiff_t>(r) * pitch +
                              static_cast<ptrdiff_t>(x) * bytesPerPixel;
            whole = WriteBytes(file, row, pixelBytes) == pixelBytes &&
                    (paddingBytes == 0 || WriteBytes(file, padding, paddingBytes) == paddingBytes);
        }
        surface->Unlock(nullptr);
    }
    whole = CloseFile(file) && pixels && whole &&
            MoveFileExA(temporary.c_str(), fileName, MOVEFILE_REPLACE_EXISTING);
    if (!whole) DeleteFileA(temporary.c_str());
    return whole;
}

bool ReadBitmapSize(int* width, int* height, const char* fileName)
{
    HANDLE file = OpenForRead(fileName);
    if (file == INVALID_HANDLE_VALUE) return false;
    // A file shorter than the two fields leaves their missing bytes zero.
    BYTE skipped[18], w[4] = {}, h[4] = {};
    ReadBytes(file, skipped, sizeof(skipped));
    ReadBytes(file, w, sizeof(w));
    ReadBytes(file, h, sizeof(h));
    CloseFile(file);
    *width = static_cast<int>(w[0] | w[1] << 8 | w[2] << 16 | static_cast<DWORD>(w[3]) << 24);
    *height = static_cast<int>(h[0] | h[1] << 8 | h[2] << 16 | static_cast<DWORD>(h[3]) << 24);
    return true;
}

HANDLE OpenForRead(const char* fileName)
{
    SetLastError(0);
    return CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

HANDLE CreateForWrite(const char* fileName)
{
    return CreateFileA(fileName, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       CREATE_ALWAYS, 0, nullptr);
}

DWORD GetFileLength(HANDLE file) { return GetFileSize(file, nullptr); }

DWORD SeekFile(HANDLE file, LONG offset)
{
    return SetFilePointer(file, offset, nullptr, FILE_BEGIN);
}

DWORD ReadBytes(HANDLE file, void* buffer, DWORD count)
{
    DWORD read = 0;
    return ReadFile(file, buffer, count, &read, nullptr) ? read : 0;
}

DWORD WriteBytes(HANDLE file, const void* buffer, DWORD count)
{
    DWORD written = 0;
    return WriteFile(file, buffer, count, &written, nullptr) ? written : 0;
}

DWORD GetFileError() { return GetLastError(); }

BOOL CloseFile(HANDLE file) { return CloseHandle(file); }
