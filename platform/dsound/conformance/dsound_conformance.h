// Helpers of the DirectSound tests of both builds: PCM formats.
#ifndef PLATFORM_DSOUND_CONFORMANCE_DSOUND_CONFORMANCE_H
#define PLATFORM_DSOUND_CONFORMANCE_DSOUND_CONFORMANCE_H

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "support/caller.h"
#include "support/hresult.h"
#include "support/last_release.h"

inline WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits, WORD tag = WAVE_FORMAT_PCM)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

#endif
