// The WAV file reader: the format block and sample data of a WAV file, read through a
// read-only mapping of the whole file, with silence after the end of the data. The layout is
// found by walking the file's chunks; a file whose chunks cannot be walked is read at the
// canonical offsets (format block at 20, data size at 40, samples from 44) when those give a
// consistent format and data inside the file.
#ifndef SOUND_WAVE_FILE_H
#define SOUND_WAVE_FILE_H

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>  // WAVEFORMATEX, the format block DirectSound takes

class WaveFile {
public:
    WaveFile();
    ~WaveFile();
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // True when the file is mapped and its format and data are found (see above); an open
    // reader is closed first, a failure leaves it closed.
    bool Open(const char* name);
    void Close();
    // Back to the first sample byte.
    void Rewind();
    // Copies up to `count` bytes of sample data to `destination`, fills the rest of the `count`
    // bytes with silence and returns the number that came from the file. At the end of the
    // data, or closed, it returns 0 and leaves `destination` untouched.
    DWORD Read(void* destination, DWORD count);
    // The data size in bytes; 0 while closed.
    DWORD GetSize();
    // The format block, inside the mapping or, for a fmt chunk without cbSize, a copy with
    // cbSize 0; valid while open, null while closed.
    WAVEFORMATEX* GetFormat();

private:
    const BYTE* pView;
    WAVEFORMATEX* pFormat;
    DWORD Position;  // offset in the view of the next byte Read copies
    DWORD DataSize;
    DWORD DataStart;  // offset in the view of the first sample byte: 44 in a canonical file
    WAVEFORMATEX ShortFormat;  // pFormat's block when the file's has no cbSize
};

#endif
