// The WAV file reader: the format block and sample data of a WAV file, read through a
// read-only mapping of the whole file, with silence after the end of the data. A canonical
// file has its format block at offset 20, its data size at 40 and its samples from 44; any
// other layout is found by walking the file's chunks.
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

    // True when the file is mapped and holds a fmt chunk of at least 16 bytes and a data chunk;
    // an open reader is closed first, a failure leaves it closed.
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
    // The format block inside the mapping; null while closed.
    WAVEFORMATEX* GetFormat();

private:
    const BYTE* pView;
    WAVEFORMATEX* pFormat;
    DWORD Position;   // offset in the view of the next byte Read copies
    DWORD DataSize;
    DWORD DataStart;  // offset in the view of the first sample byte: 44 in a canonical file
};

#endif
