// The WAV file reader over a read-only file mapping; see wave_file.h.
#include "sound/wave_file.h"

#include <cstring>

namespace {

const DWORD FormatOffset = 20;
const DWORD DataSizeOffset = 40;
const DWORD DataOffset = 44;

}  // namespace

WaveFile::WaveFile() : pView(nullptr), pFormat(nullptr), Position(0), DataSize(0) {}

WaveFile::~WaveFile() { Close(); }

// A file shorter than the 44-byte header is refused; a data size that reaches past the end of
// the file is cut to the bytes the file holds, so reads never leave the mapping.
bool WaveFile::Open(const char* name)
{
    Close();
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD fileSize = GetFileSize(file, nullptr);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, fileSize, nullptr);
    CloseHandle(file);
    if (!mapping)
        return false;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    CloseHandle(mapping);
    if (!view)
        return false;
    if (fileSize < DataOffset) {
        UnmapViewOfFile(view);
        return false;
    }
    pView = static_cast<const BYTE*>(view);
    pFormat = reinterpret_cast<WAVEFORMATEX*>(const_cast<BYTE*>(pView + FormatOffset));
    Position = DataOffset;
    DWORD storedSize;
    std::memcpy(&storedSize, pView + DataSizeOffset, sizeof(storedSize));
    DataSize = storedSize <= fileSize - DataOffset ? storedSize : fileSize - DataOffset;
    return true;
}

void WaveFile::Close()
{
    if (pView) {
        UnmapViewOfFile(pView);
        pView = nullptr;
    }
    pFormat = nullptr;
    DataSize = 0;
    Position = 0;
}

void WaveFile::Rewind()
{
    if (pView)
        Position = DataOffset;
}

DWORD WaveFile::Read(void* destination, DWORD count)
{
    if (!pView)
        return 0;
    DWORD end = DataOffset + DataSize;
    if (Position == end)
        return 0;
    DWORD remaining = end - Position;
    if (count <= remaining) {
        std::memcpy(destination, pView + Position, count);
        Position += count;
        return count;
    }
    std::memcpy(destination, pView + Position, remaining);
    BYTE silence = pFormat->wBitsPerSample == 8 ? 0x80 : 0x00;
    std::memset(static_cast<BYTE*>(destination) + remaining, silence, count - remaining);
    Position = end;
    return remaining;
}

DWORD WaveFile::GetSize() { return pView ? DataSize : 0; }

WAVEFORMATEX* WaveFile::GetFormat() { return pFormat; }
