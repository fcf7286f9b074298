// The WAV file reader over a read-only file mapping; see wave_file.h.
#include "sound/wave_file.h"

#include <cstring>

namespace {

const DWORD ChunksOffset = 12;  // after "RIFF", the RIFF size and "WAVE"
const DWORD ChunkHeader = 8;    // tag and size
const DWORD FormatBytes = 16;   // WAVEFORMATEX up to wBitsPerSample
const DWORD FormatExBytes = 18; // with cbSize, which DirectSound may read

DWORD ReadDword(const BYTE* p)
{
    DWORD value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

struct Layout {
    DWORD format;
    DWORD data;
    DWORD dataSize;
};

// Walks the chunks after the RIFF header for the first "fmt " chunk of at least 16 bytes and
// the first "data" chunk, each chunk followed by its pad byte when its size is odd. A canonical
// file is the case of a 16-byte fmt chunk at 12 and the data chunk at 36: format at 20, data
// size at 40, samples from 44. The data size is cut to the bytes the file holds, so reads never
// leave the mapping; the format block, with its cbSize, must lie inside the file.
bool FindChunks(const BYTE* view, DWORD fileSize, Layout* layout)
{
    bool haveFormat = false, haveData = false;
    unsigned long long offset = ChunksOffset;
    while (offset + ChunkHeader <= fileSize && !(haveFormat && haveData)) {
        const BYTE* chunk = view + offset;
        const DWORD size = ReadDword(chunk + 4);
        const unsigned long long body = offset + ChunkHeader;
        if (!haveFormat && std::memcmp(chunk, "fmt ", 4) == 0 && size >= FormatBytes &&
            body + FormatExBytes <= fileSize) {
            layout->format = static_cast<DWORD>(body);
            haveFormat = true;
        } else if (!haveData && std::memcmp(chunk, "data", 4) == 0) {
            layout->data = static_cast<DWORD>(body);
            layout->dataSize = size <= fileSize - body ? size : static_cast<DWORD>(fileSize - body);
            haveData = true;
        }
        offset = body + size + (size & 1);
    }
    return haveFormat && haveData;
}

}  // namespace

WaveFile::WaveFile() : pView(nullptr), pFormat(nullptr), Position(0), DataSize(0), DataStart(0) {}

WaveFile::~WaveFile() { Close(); }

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
    Layout layout = {0, 0, 0};
    if (!FindChunks(static_cast<const BYTE*>(view), fileSize, &layout)) {
        UnmapViewOfFile(view);
        return false;
    }
    pView = static_cast<const BYTE*>(view);
    pFormat = reinterpret_cast<WAVEFORMATEX*>(const_cast<BYTE*>(pView + layout.format));
    DataStart = layout.data;
    Position = DataStart;
    DataSize = layout.dataSize;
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
    DataStart = 0;
}

void WaveFile::Rewind()
{
    if (pView)
        Position = DataStart;
}

DWORD WaveFile::Read(void* destination, DWORD count)
{
    if (!pView)
        return 0;
    DWORD end = DataStart + DataSize;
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
