// libFuzzer target for the WAV reader: any bytes as a file, opened through the file mapping,
// its chunks found, and read back in pieces whose sizes the input chooses, with a rewind in
// between. The format block and the data must lie inside the file.
#include "input_file.h"
#include "sound/wave_file.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveFile wave;
    if (!wave.Open(WriteInput("wave_file_fuzz.wav", data, size))) {
        if (wave.GetFormat() || wave.GetSize()) __builtin_trap();  // a failed open leaves it closed
        return 0;
    }
    // The format block, cbSize included, lies inside the file.
    const WAVEFORMATEX* format = wave.GetFormat();
    volatile unsigned sink = format->wFormatTag + format->nChannels + format->nSamplesPerSec +
                             format->nBlockAlign + format->wBitsPerSample + format->cbSize;
    (void)sink;
    DWORD total = wave.GetSize();
    if (total > size) __builtin_trap();  // the data lies inside the file

    // Piece sizes from the first header bytes; each read may run past the end of the data.
    std::vector<uint8_t> out(4096);
    DWORD got = 0;
    for (size_t i = 0; i < 64; ++i) {
        DWORD piece =
            1 + (data[i % size] * 31u + static_cast<DWORD>(i)) % static_cast<DWORD>(out.size());
        DWORD n = wave.Read(out.data(), piece);
        if (n > piece) __builtin_trap();
        got += n;
        if (n < piece) break;
    }
    if (got > total) __builtin_trap();
    wave.Rewind();
    wave.Read(out.data(), static_cast<DWORD>(out.size()));
    wave.Close();
    return 0;
}
