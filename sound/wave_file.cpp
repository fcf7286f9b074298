// The WAV file reader over a read-only file mapping; see wave_file.h.
#include "sound/wave_file.h"

#include <cstring>

namespace {

const DWORD ChunksOffset = 12;     // after "RIFF", the RIFF size and "WAVE"
const DWORD ChunkHeader = 8;       // tag and size
const DWORD FormatBytes = 16;      // WAVEFORMATEX up to wBitsPerSample
const DWORD FormatExBytes = 18;    // with cbSize
const DWORD CanonicalFormat = 20;  // the canonical layout: the format block,
const DWORD CanonicalSize = 40;    // the data size
const DWORD CanonicalData = 44;    // and the samples

DWORD ReadDword(const BYTE* p)
{
    DWORD value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

struct Layout {
    DWORD format;       // offset of the format block
    DWORD formatBytes;  // bytes of its fmt chunk inside the file, at least 16
    DWORD data;
    DWORD dataSize;
};

// Walks the chunks after the RIFF header for the first "fmt " chunk of at least 16 bytes and
// the first "data" chunk, each odd chunk followed by its pad byte when `pads` is true. A
// canonical file is the case of a 16-byte fmt chunk at 12 and the data chunk at 36. The data
// size is cut to the bytes the file holds, so reads never leave the mapping.
bool WalkChunks(const BYTE* view, DWORD fileSize, bool pads, Layout* layout)
{
    bool haveFormat = false, haveData = false;
    unsigned long long offset = ChunksOffset;
    while (offset + ChunkHeader <= fileSize && !(haveFormat && haveData)) {
        const BYTE* chunk = view + offset;
        const DWORD size = ReadDword(chunk + 4);
        const unsigned long long body = offset + ChunkHeader;
        const DWORD inFile = size <= fileSize - body ? size : static_cast<DWORD>(fileSize - body);
        if (!haveFormat && std::memcmp(chunk, "fmt ", 4) == 0 && size >= FormatBytes &&
            inFile >= FormatBytes) {
            layout->format = static_cast<DWORD>(body);
            layout->formatBytes = inFile;
            haveFormat = true;
        } else if (!haveData && std::memcmp(chunk, "data", 4) == 0) {
            layout->data = static_cast<DWORD>(body);
            layout->dataSize = inFile;
            haveData = true;
        }
        offset = body + size + (pads ? size & 1 : 0);
    }
    return haveFormat && haveData;
}

// The canonical layout read at its fixed offsets whatever the tags and chunk sizes say, when
// it holds a format whose block align fits its channels and sample width and a data size that
// lies inside the file.
bool FixedLayout(const BYTE* view, DWORD fileSize, Layout* layout)
{
    if (fileSize < CanonicalData) return false;
    WAVEFORMATEX format;
    std::memcpy(&format, view + CanonicalFormat, FormatBytes);
    const DWORD align = static_cast<DWORD>(format.nChannels) * ((format.wBitsPerSample + 7u) / 8u);
    if (format.nChannels == 0 || format.wBitsPerSample == 0 || format.nSamplesPerSec == 0 ||
        format.nBlockAlign != align)
        return false;
    const DWORD dataSize = ReadDword(view + CanonicalSize);
    if (dataSize > fileSize - CanonicalData) return false;
    *layout = {CanonicalFormat, FormatBytes, CanonicalData, dataSize};
    return true;
}

// A file's layout: by its chunks; else by its chunks without pad bytes, which some writers
// leave out; else at the canonical offsets.
bool FindLayout(const BYTE* view, DWORD fileSize, Layout* layout)
{
    return WalkChunks(view, fileSize, true, layout) || WalkChunks(view, fileSize, false, layout) ||
           FixedLayout(view, fileSize, layout);
}

}  // namespace

WaveFile::WaveFile()
    : pView(nullptr), pFormat(nullptr), Position(0), DataSize(0), DataStart(0), ShortFormat()
{}

WaveFile::~WaveFile() { Close(); }

bool WaveFile::Open(const char* name)
{
    Close();
    HANDLE file =
        CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD fileSize = GetFileSize(file, nullptr);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, fileSize, nullptr);
    CloseHandle(file);
    if (!mapping) return false;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    CloseHandle(mapping);
    if (!view) return false;
    Layout layout = {0, 0, 0, 0};
    if (!FindLayout(static_cast<const BYTE*>(view), fileSize, &layout)) {
        UnmapViewOfFile(view);
        return false;
    }
    pView = static_cast<const BYTE*>(view);
    // The block is given in place when its fmt chunk holds cbSize and the bytes cbSize counts;
    // otherwise (a 16-byte PCM chunk, or a cbSize past the chunk) as a copy of its 16 bytes
    // with cbSize 0, so that nothing reads past the chunk for it.
    const BYTE* block = pView + layout.format;
    WORD extra = 0;
    if (layout.formatBytes >= FormatExBytes)
        std::memcpy(&extra, block + FormatBytes, sizeof(extra));
    if (layout.formatBytes >= FormatExBytes && FormatExBytes + extra <= layout.formatBytes) {
        pFormat = reinterpret_cast<WAVEFORMATEX*>(const_cast<BYTE*>(block));
    } else {
        std::memcpy(&ShortFormat, block, FormatBytes);
        ShortFormat.cbSize = 0;
        pFormat = &ShortFormat;
    }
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
    if (pView) Position = DataStart;
}

DWORD WaveFile::Read(void* destination, DWORD count)
{
    if (!pView) return 0;
    DWORD end = DataStart + DataSize;
    if (Position == end) return 0;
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
