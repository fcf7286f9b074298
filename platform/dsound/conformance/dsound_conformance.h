// Helpers of the DirectSound tests of both builds: results by name and PCM formats.
#ifndef PLATFORM_DSOUND_CONFORMANCE_DSOUND_CONFORMANCE_H
#define PLATFORM_DSOUND_CONFORMANCE_DSOUND_CONFORMANCE_H

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstdio>
#include <string>

// An HRESULT by name, so that a failure reads "expected DSERR_BADFORMAT, got DS_OK".
inline std::string DsHr(HRESULT hr)
{
    // Searched from the top, so where two DirectSound codes share a value the upper name is
    // printed.
    static const struct {
        HRESULT value;
        const char* name;
    } names[] = {
        {DS_OK, "DS_OK"},
        {DSERR_INVALIDPARAM, "DSERR_INVALIDPARAM"},
        {DSERR_BADFORMAT, "DSERR_BADFORMAT"},
        {DSERR_UNSUPPORTED, "DSERR_UNSUPPORTED"},
        {DSERR_CONTROLUNAVAIL, "DSERR_CONTROLUNAVAIL"},
        {DSERR_INVALIDCALL, "DSERR_INVALIDCALL"},
        {DSERR_NOAGGREGATION, "DSERR_NOAGGREGATION"},
        {DSERR_NODRIVER, "DSERR_NODRIVER"},
        {DSERR_NOINTERFACE, "DSERR_NOINTERFACE"},
        {DSERR_OUTOFMEMORY, "DSERR_OUTOFMEMORY"},
        {DSERR_GENERIC, "DSERR_GENERIC"},
    };
    for (const auto& n : names)
        if (n.value == hr) return n.name;
    // Ten characters and the terminator fit; the digits are padded to eight, as HRESULTs are
    // usually written.
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// The derived fields agree with each other: 2 channels of 24 bits at 48000 give a block align of 6
// and 288000 bytes a second. cbSize stays 0. A test that wants a contradictory format changes a
// field afterwards.
inline WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits, WORD tag = WAVE_FORMAT_PCM)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    // Multiplied before dividing, so the division drops a remainder just once, for the whole
    // frame.
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

#endif
