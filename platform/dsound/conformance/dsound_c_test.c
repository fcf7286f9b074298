/* DirectSound from C, through the call macros only: the object, a buffer and its notification
   interface, a duplicate, and their release. dsound_c_test.cpp runs it. */
#define COBJMACROS
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <string.h>

#include "support/c_steps.h"

/* 0 when every step gave what it should; otherwise the number of the first step that did not,
   with what it gave in `result`. */
int DirectSoundThroughC(HRESULT* result)
{
    LPDIRECTSOUND sound = NULL;
    LPDIRECTSOUNDBUFFER buffer = NULL, duplicate = NULL;
    LPDIRECTSOUNDNOTIFY notify = NULL;
    DSCAPS caps;
    DSBUFFERDESC desc;
    WAVEFORMATEX format;
    void* part1 = NULL;
    /* The cursors start at 1 and not at the expected 100, so a call that leaves them alone is
       noticed. */
    DWORD bytes1 = 0, status = 0, play = 1, write = 1;
    LONG volume = 0;
    HRESULT hr;
    int step = 0;

    STEP(DirectSoundCreate(NULL, &sound, NULL), DS_OK);
    STEP(IDirectSound_SetCooperativeLevel(sound, NULL, DSSCL_PRIORITY), DS_OK);
    memset(&caps, 0, sizeof(caps));
    /* GetCaps reads the size to know which structure it was given, so it must be set after the
       memset, which would wipe it. */
    caps.dwSize = sizeof(caps);
    STEP(IDirectSound_GetCaps(sound, &caps), DS_OK);
    CHECK(caps.dwMaxSecondarySampleRate == DSBFREQUENCY_MAX);

    memset(&format, 0, sizeof(format));
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    /* Derived by hand: 1 channel of 16 bits is 2 bytes a frame, and 22050 frames of 2 bytes are
       44100 bytes a second. These must agree with the fields above. */
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 44100;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    /* The notification flag is what lets the query for IDirectSoundNotify succeed further down;
       the volume flag serves SetVolume and GetVolume. */
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY;
    desc.dwBufferBytes = 400;
    desc.lpwfxFormat = &format;
    STEP(IDirectSound_CreateSoundBuffer(sound, &desc, &buffer, NULL), DS_OK);
    /* With DSBLOCK_ENTIREBUFFER the byte count of 0 is ignored. A lock of the whole buffer from
       offset 0 does not wrap, so no second part is asked for. */
    STEP(IDirectSoundBuffer_Lock(buffer, 0, 0, &part1, &bytes1, NULL, NULL, DSBLOCK_ENTIREBUFFER),
         DS_OK);
    CHECK(bytes1 == 400);
    memset(part1, 0, bytes1);
    STEP(IDirectSoundBuffer_Unlock(buffer, part1, bytes1, NULL, 0), DS_OK);
    STEP(IDirectSoundBuffer_SetVolume(buffer, -600), DS_OK);
    STEP(IDirectSoundBuffer_GetVolume(buffer, &volume), DS_OK);
    CHECK(volume == -600);
    /* Positions are in bytes and 100 is a whole number of 2-byte frames, so no rounding is needed.
       The buffer is stopped, hence both cursors read the same. */
    STEP(IDirectSoundBuffer_SetCurrentPosition(buffer, 100), DS_OK);
    STEP(IDirectSoundBuffer_GetCurrentPosition(buffer, &play, &write), DS_OK);
    CHECK(play == 100 && write == 100);

    STEP(IDirectSoundBuffer_QueryInterface(buffer, &IID_IDirectSoundNotify, (void**)&notify),
         DS_OK);
    STEP(IDirectSoundNotify_SetNotificationPositions(notify, 0, NULL), DS_OK);
    /* The notification interface reaches 0 while the buffer lives on, so it keeps a count of its
       own, unlike IDirectSoundBuffer8 in the function below. */
    CHECK(IDirectSoundNotify_Release(notify) == 0);

    STEP(IDirectSound_DuplicateSoundBuffer(sound, buffer, &duplicate), DS_OK);
    /* The buffer lasts only about 9 ms (200 frames at 22050 Hz), so without looping it could stop
       before its status is read. */
    STEP(IDirectSoundBuffer_Play(duplicate, 0, 0, DSBPLAY_LOOPING), DS_OK);
    STEP(IDirectSoundBuffer_GetStatus(duplicate, &status), DS_OK);
    CHECK(status == (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    STEP(IDirectSoundBuffer_Stop(duplicate), DS_OK);
    /* `status` still holds the duplicate's playing bits, so a 0 here was really written, and the
       original is not playing. */
    STEP(IDirectSoundBuffer_GetStatus(buffer, &status), DS_OK);
    CHECK(status == 0);

    /* Duplicate and original are counted separately, so each reaches 0 on its own release. The
       object goes last. */
    CHECK(IDirectSoundBuffer_Release(duplicate) == 0);
    CHECK(IDirectSoundBuffer_Release(buffer) == 0);
    CHECK(IDirectSound_Release(sound) == 0);
    return 0;
}

/* DirectSound 8 from C: the object, a buffer as IDirectSoundBuffer8 and its own calls. */
int DirectSound8ThroughC(HRESULT* result)
{
    LPDIRECTSOUND8 sound = NULL;
    LPDIRECTSOUNDBUFFER buffer = NULL;
    LPDIRECTSOUNDBUFFER8 buffer8 = NULL;
    DSBUFFERDESC desc;
    WAVEFORMATEX format;
    /* Neither of the two valid answers, so an unwritten value fails the check. */
    DWORD certified = 7;
    LONG volume = 0;
    HRESULT hr;
    int step = 0;

    STEP(DirectSoundCreate8(NULL, &sound, NULL), DS_OK);
    STEP(IDirectSound8_SetCooperativeLevel(sound, NULL, DSSCL_PRIORITY), DS_OK);
    STEP(IDirectSound8_VerifyCertification(sound, &certified), DS_OK);
    CHECK(certified == DS_CERTIFIED || certified == DS_UNCERTIFIED);
    memset(&format, 0, sizeof(format));
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    /* Two channels of 16 bits are 4 bytes a frame, and 44100 frames of 4 bytes make 176400 bytes a
       second. */
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 176400;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = 800;
    desc.lpwfxFormat = &format;
    STEP(IDirectSound8_CreateSoundBuffer(sound, &desc, &buffer, NULL), DS_OK);
    STEP(IDirectSoundBuffer_QueryInterface(buffer, &IID_IDirectSoundBuffer8, (void**)&buffer8),
         DS_OK);
    STEP(IDirectSoundBuffer8_SetVolume(buffer8, -300), DS_OK);
    STEP(IDirectSoundBuffer_GetVolume(buffer, &volume), DS_OK);
    CHECK(volume == -300);
    /* A step can expect a failure: the buffer was made without DSBCAPS_CTRLFX, so this refusal is
       the right result. */
    STEP(IDirectSoundBuffer8_SetFX(buffer8, 0, NULL, NULL), DSERR_CONTROLUNAVAIL);
    STEP(IDirectSoundBuffer8_AcquireResources(buffer8, 0, 0, NULL), DS_OK);
    /* Both buffer interfaces share one count, so 1 remains for `buffer` and the next release
       brings it to 0. */
    CHECK(IDirectSoundBuffer8_Release(buffer8) == 1);
    CHECK(IDirectSoundBuffer_Release(buffer) == 0);
    CHECK(IDirectSound8_Release(sound) == 0);
    return 0;
}
