/* A small game of 1999 about sound and input: a window and a PeekMessage loop by hand, a
 * DirectDraw flip chain at 800x600x16, the keyboard and the mouse through DirectInput (buffered
 * data and device state), a short sound in a static DirectSound buffer played on keys and
 * clicks, a tune streamed into a second buffer by a thread woken by its notifications, MIDI
 * music through MCI, the level, the tiles, the strings and the icon from its resources, and a
 * play count and a best score in the registry.
 *
 * Command line: FRAMES FOLDER [fresh] [script] [SHOT...]. Runs FRAMES frames at 60 a second
 * (by timeGetTime); after presenting each frame numbered in SHOT writes the front buffer to
 * FOLDER/frame-N.bmp. "fresh" forgets the registry's play count and best score first;
 * "script" plays a fixed list of moves and clicks at fixed frames beside what DirectInput
 * reports, so that runs without real input still move. At the end FOLDER/log.txt tells what
 * the sound did (notifications, play positions, bytes streamed, the music's state) and what
 * the registry holds. Escape ends the game early. Exit code 0. */
#define INITGUID
/* dinput.h picks its interface declarations by this value, so it has to be defined before the
   include. StartInput passes the same value to DirectInputCreateA. */
#define DIRECTINPUT_VERSION 0x0700
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <mmsystem.h>
#include <ddraw.h>
#include <dinput.h>
#include <dsound.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "resource.h"

#define WIDTH 800
#define HEIGHT 600
#define MAX_SHOTS 32
#define TILE 16
#define LEVEL_W 20
#define LEVEL_H 12
#define LEVEL_X 40
#define LEVEL_Y 80
/* Both the buffer size set on each device in MakeDevice and the length of the array in ReadInput.
   ReadBuffered passes it as the array's capacity, so the two uses must stay equal. */
#define BUFFERED 32
#define STREAM_RATE 22050
#define STREAM_BYTES 32768 /* 16-bit mono: about three quarters of a second */
/* 8192 bytes are 4096 samples, about 186 ms at 22050 Hz. That is the time between two refills of
   the stream. */
#define QUARTER (STREAM_BYTES / 4)

static LPDIRECTDRAW7 dd;
static LPDIRECTDRAWSURFACE7 front, back;
static LPDIRECTINPUTA input;
static LPDIRECTINPUTDEVICEA keyboard, mouse;
static LPDIRECTSOUND sound;
static LPDIRECTSOUNDBUFFER blip, stream;
static HBITMAP tiles;
static HDC tileDC;
/* The bitmap that was in tileDC before the tiles, put back at the end so that the tiles can be
   deleted. */
static HGDIOBJ oldTiles;
/* Indexed by row first, then column: level[y][x]. Clicks and collected gems change it during play. */
static char level[LEVEL_H][LEVEL_W];
/* Indexed directly by the string's resource id, so the IDS_ numbers must stay below 8. A text is
   cut at 31 characters. */
static char strings[8][32];
static int playerX = 1, playerY = 1, score, cursorX = WIDTH / 2, cursorY = HEIGHT / 2;
static int plays, best, blips, clicks;
static BYTE keys[256];
static DIMOUSESTATE mouseState;
static int quit;

/* The stream's state: written by its thread, read at the end. The thread makes no call whose
 * answer depends on time (the main loop reads the play cursor), so that a recording of the
 * game's calls keeps one order. */
static HANDLE streamEvents[5]; /* the four quarters' notifications, then the stop of the thread */
static HANDLE streamThread;
/* Initialised in StartSound just before the events and the thread are made. Refill holds it around
   each write. The first fill runs without it because the thread does not exist yet. */
static CRITICAL_SECTION streamLock;
static DWORD nextWrite;     /* where the stream's data ends in the buffer */
static DWORD streamedBytes; /* every byte written, the first fill included */
static DWORD notifications, wraps;
/* The write cursor found just before the first fill. The initial value means that no stream was
   primed. */
static DWORD primeWrite = 0xFFFFFFFF;
/* The play cursor as the main loop saw it each frame: how often it had moved. */
static DWORD positions, lastPlay = 0xFFFFFFFF;

/* Only reports; the caller decides whether to go on. Callers with no HRESULT to show pass 0, and
   LoadStrings passes the string's id instead. */
static void fail(const char* what, HRESULT hr)
{
    fprintf(stderr, "period_sound_game: %s failed (0x%08X)\n", what, (unsigned)hr);
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_SETCURSOR) {
        /* The system's cursor stays hidden because DrawFrame draws a cross of its own. Returning
           TRUE stops Windows from setting the class cursor afterwards. */
        SetCursor(NULL);
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

/* ---- Resources ---- */

/* The level from its RCDATA: LEVEL_H lines of LEVEL_W characters, '#' wall, '.' floor,
 * '*' a gem. */
static void LoadLevel(HINSTANCE instance)
{
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(IDR_LEVEL), (LPCSTR)RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(instance, found) : NULL;
    const char* text = loaded ? (const char*)LockResource(loaded) : NULL;
    DWORD size = found ? SizeofResource(instance, found) : 0, at = 0;
    int x = 0, y = 0;
    /* Starts as solid wall, so short lines and missing rows stay closed. With no resource at all,
       Move refuses each step and the player stays at (1, 1). */
    memset(level, '#', sizeof level);
    if (!text) {
        fail("FindResource(level)", 0);
        return;
    }
    /* The resource is raw bytes with no terminating zero, so its size bounds the loop. Carriage
       returns are skipped, which lets both kinds of line ending work, and characters past column
       LEVEL_W are dropped. */
    for (at = 0; at < size && y < LEVEL_H; at++) {
        if (text[at] == '\n') {
            x = 0;
            y++;
        } else if (text[at] != '\r' && x < LEVEL_W) {
            level[y][x++] = text[at];
        }
    }
}

static void LoadStrings(HINSTANCE instance)
{
    /* The ids are walked as a range, so they must run without gaps from IDS_TITLE to IDS_MOUSE. A
       string that fails to load stays empty and the game goes on. */
    int i;
    for (i = IDS_TITLE; i <= IDS_MOUSE; i++)
        if (LoadStringA(instance, (UINT)i, strings[i], sizeof strings[i]) <= 0)
            fail("LoadString", (HRESULT)i);
}

static void LoadTiles(HINSTANCE instance)
{
    tiles = (HBITMAP)LoadImageA(instance, MAKEINTRESOURCEA(IDB_TILES), IMAGE_BITMAP, 0, 0,
                                LR_CREATEDIBSECTION);
    tileDC = CreateCompatibleDC(NULL);
    if (!tiles || !tileDC) {
        fail("LoadImage(tiles)", 0);
        return;
    }
    /* A bitmap can be blitted from only while it is selected into a memory DC. It stays selected
       for the whole run, and DrawFrame copies single tiles out of it. */
    oldTiles = SelectObject(tileDC, tiles);
}

/* ---- The registry ---- */

#define GAME_KEY "Software\\GameLayer\\PeriodSoundGame"

static DWORD ReadNumber(HKEY key, const char* name)
{
    /* A missing value, one of another type, or one longer than four bytes gives 0, so the first
       run needs no special case. */
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueExA(key, name, NULL, &type, (LPBYTE)&value, &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return 0;
    return value;
}

static void StartSettings(int fresh)
{
    HKEY key;
    DWORD disposition = 0, value;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, GAME_KEY, 0, NULL, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, NULL, &key, &disposition) != ERROR_SUCCESS) {
        fail("RegCreateKeyEx", 0);
        return;
    }
    /* Deleting happens before the reads below, so a fresh run finds nothing and gets plays 0 + 1 =
       1 and best 0. The results are ignored because the values may not exist. */
    if (fresh) {
        RegDeleteValueA(key, "Plays");
        RegDeleteValueA(key, "Best");
    }
    plays = (int)ReadNumber(key, "Plays") + 1;
    best = (int)ReadNumber(key, "Best");
    /* The count is stored at the start, so a run that ends early with Escape is counted too. */
    value = (DWORD)plays;
    if (RegSetValueExA(key, "Plays", 0, REG_DWORD, (const BYTE*)&value, sizeof value) !=
        ERROR_SUCCESS)
        fail("RegSetValueEx", 0);
    RegCloseKey(key);
}

static void EndSettings(FILE* log)
{
    HKEY key;
    DWORD values = 0, longest = 0, i, value;
    char name[64];
    if (RegOpenKeyExA(HKEY_CURRENT_USER, GAME_KEY, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        fail("RegOpenKeyEx", 0);
        return;
    }
    /* Only a higher score is written. The variable `best` keeps the old value, so the log's "plays
       ... best" line shows the best from before this run, while the listing below shows what the
       registry holds now. */
    if (score > best) {
        value = (DWORD)score;
        RegSetValueExA(key, "Best", 0, REG_DWORD, (const BYTE*)&value, sizeof value);
    }
    if (RegQueryInfoKeyA(key, NULL, NULL, NULL, NULL, NULL, NULL, &values, &longest, NULL, NULL,
                         NULL) != ERROR_SUCCESS)
        fail("RegQueryInfoKey", 0);
    if (log) {
        fprintf(log, "registry %lu values, longest name %lu:", (unsigned long)values,
                (unsigned long)longest);
        for (i = 0; i < values; i++) {
            /* RegEnumValue replaces both sizes with the lengths it found, so they are set again
               for each value. A value whose data does not fit in four bytes makes the call fail
               and is left out of the log. */
            DWORD size = sizeof name, type = 0, data = 0, dataSize = sizeof data;
            if (RegEnumValueA(key, i, name, &size, NULL, &type, (LPBYTE)&data, &dataSize) ==
                ERROR_SUCCESS)
                fprintf(log, " %s=%lu", name, (unsigned long)data);
        }
        fprintf(log, "\n");
    }
    RegCloseKey(key);
}

/* ---- Sound ---- */

/* The streamed tune, sample by sample: a triangle wave stepping through a scale every eighth
 * of a second. Its value depends only on the sample's number, so what is heard does not depend
 * on when the thread wrote it. */
static short StreamSample(DWORD n)
{
    /* Frequencies in Hz, one for each step of the scale. */
    static const int steps[8] = {262, 294, 330, 349, 392, 440, 494, 523};
    /* Each step lasts 22050 / 8 = 2756 samples, so the eight repeat after 22048 samples, about one
       second. */
    int hz = steps[(n / (STREAM_RATE / 8)) % 8];
    DWORD period = STREAM_RATE / (DWORD)hz;
    DWORD phase = n % period;
    /* Rises from 0 towards 24000 over one period; the next line folds the upper half back down.
       For 262 Hz the period is 84 samples: phase 0 gives -6000, phase 21 gives 0, phase 42 gives
       the peak of 6000, and phase 63 gives 0 again. */
    int value = (int)(phase * 4 * 6000 / period);
    if (value > 12000) value = 24000 - value;
    return (short)(value - 6000);
}

static LPDIRECTSOUNDBUFFER MakeBuffer(DWORD flags, DWORD bytes, DWORD rate)
{
    /* Makes a 16-bit mono PCM buffer, so one sample is two bytes, and nBlockAlign and
       nAvgBytesPerSec must agree with that. `bytes` is the size in bytes, not samples. The caller
       owns the result, which is NULL on failure. */
    WAVEFORMATEX format;
    DSBUFFERDESC desc;
    LPDIRECTSOUNDBUFFER buffer = NULL;
    HRESULT hr;
    memset(&format, 0, sizeof format);
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = rate * 2;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &format;
    hr = IDirectSound_CreateSoundBuffer(sound, &desc, &buffer, NULL);
    if (FAILED(hr)) {
        fail("CreateSoundBuffer", hr);
        return NULL;
    }
    return buffer;
}

/* Writes `bytes` of the tune at `offset` (0 and DSBLOCK_FROMWRITECURSOR for the first fill),
 * across the buffer's end where it wraps. */
static void WriteStream(DWORD offset, DWORD bytes, DWORD flags)
{
    /* Lock gives two spans when the range crosses the buffer's end, and otherwise leaves the
       second NULL. If it fails, neither nextWrite nor streamedBytes moves, so the next refill
       tries the same place with the same samples. */
    void *first = NULL, *second = NULL;
    DWORD firstBytes = 0, secondBytes = 0, i;
    HRESULT hr = IDirectSoundBuffer_Lock(stream, offset, bytes, &first, &firstBytes, &second,
                                         &secondBytes, flags);
    if (FAILED(hr)) {
        fail("Lock(stream)", hr);
        return;
    }
    /* The sample's number comes from the bytes written so far, so each write goes on with the tune
       exactly where the last one ended. streamedBytes must be advanced between the two spans for
       the same reason. */
    for (i = 0; i < firstBytes / 2; i++) ((short*)first)[i] = StreamSample(streamedBytes / 2 + i);
    /* Clearing the lowest bit counts whole 16-bit samples only, matching what the loop wrote. */
    streamedBytes += firstBytes & ~1u;
    if (second) {
        for (i = 0; i < secondBytes / 2; i++)
            ((short*)second)[i] = StreamSample(streamedBytes / 2 + i);
        streamedBytes += secondBytes & ~1u;
        wraps++;
    }
    /* Unlock must get the same pointers and sizes that Lock gave. */
    IDirectSoundBuffer_Unlock(stream, first, firstBytes, second, secondBytes);
    /* With the first fill at 0, nextWrite becomes 28672. The first refill then writes 4096 bytes
       up to the end and 4096 from the start, and leaves nextWrite at (28672 + 8192) % 32768 =
       4096. */
    nextWrite = (nextWrite + (firstBytes & ~1u) + (secondBytes & ~1u)) % STREAM_BYTES;
}

/* Woken as the play cursor passes the middle of each quarter: the data ends there (the first
 * fill was three and a half quarters), so the quarter behind the cursor is written again with
 * what comes after the rest. Once a lap that quarter runs across the buffer's end. */
static void Refill(void)
{
    EnterCriticalSection(&streamLock);
    notifications++;
    /* For a first fill at 0, the mark at 4096 refills 28672 to 4096, which has just been played or
       lies at the tail left empty. The mark at 12288 then refills 4096 to 12288, and so on round
       the buffer. */
    WriteStream(nextWrite, QUARTER, 0);
    LeaveCriticalSection(&streamLock);
}

static void WatchStream(void)
{
    DWORD play = 0, write = 0;
    if (!stream || FAILED(IDirectSoundBuffer_GetCurrentPosition(stream, &play, &write))) return;
    /* lastPlay starts at a value no cursor can have, so the first successful reading counts as a
       move. */
    if (play != lastPlay) positions++;
    lastPlay = play;
}

static DWORD WINAPI StreamThread(LPVOID unused)
{
    (void)unused;
    for (;;) {
        /* Waits for any one of the events. They reset themselves when a wait takes them, so one
           signal gives one refill. */
        DWORD woke = WaitForMultipleObjects(5, streamEvents, FALSE, INFINITE);
        /* Events 0 to 3 are the quarters' marks. Event 4 is set by StopSound and ends the thread,
           as does a failed wait. */
        if (woke < WAIT_OBJECT_0 + 4)
            Refill();
        else
            return 0;
    }
}

static void StartSound(HWND window)
{
    LPDIRECTSOUNDNOTIFY notify = NULL;
    DSBPOSITIONNOTIFY marks[4];
    void *data = NULL, *unused = NULL;
    DWORD bytes = 0, unusedBytes = 0, i, play = 0;
    /* The steps below depend on their order: the device, the buffers, the lock and events, the
       marks, the first fill, the thread, and only then Play. Each early return leaves the later
       handles NULL, which PlayBlip, WatchStream and StopSound test. */
    HRESULT hr = DirectSoundCreate(NULL, &sound, NULL);
    if (FAILED(hr)) {
        fail("DirectSoundCreate", hr);
        sound = NULL;
        return;
    }
    hr = IDirectSound_SetCooperativeLevel(sound, window, DSSCL_PRIORITY);
    if (FAILED(hr)) fail("IDirectSound::SetCooperativeLevel", hr);

    /* The blip: a tenth of a second of a square wave that fades. */
    blip = MakeBuffer(DSBCAPS_STATIC, 2205 * 2, 22050);
    if (blip && SUCCEEDED(IDirectSoundBuffer_Lock(blip, 0, 0, &data, &bytes, &unused, &unusedBytes,
                                                  DSBLOCK_ENTIREBUFFER))) {
        /* The sign changes every 12 samples, so a full wave is 24 samples, about 919 Hz. The
           height falls by 4 a sample from 9000 to 184 at the last of the 2205 samples, so it does
           not pass below zero. */
        for (i = 0; i < bytes / 2; i++)
            ((short*)data)[i] = (short)(((i / 12) % 2 ? 1 : -1) * (int)(9000 - i * 4));
        IDirectSoundBuffer_Unlock(blip, data, bytes, unused, unusedBytes);
    }

    /* The buffer must be made with DSBCAPS_CTRLPOSITIONNOTIFY, or it offers no notification
       interface. */
    stream = MakeBuffer(DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2, STREAM_BYTES,
                        STREAM_RATE);
    if (!stream) return;
    hr = IDirectSoundBuffer_QueryInterface(stream, &IID_IDirectSoundNotify, (LPVOID*)&notify);
    if (FAILED(hr)) {
        fail("QueryInterface(IDirectSoundNotify)", hr);
        return;
    }
    InitializeCriticalSection(&streamLock);
    /* Auto-reset events that start unsignalled. */
    for (i = 0; i < 5; i++) streamEvents[i] = CreateEventA(NULL, FALSE, FALSE, NULL);
    for (i = 0; i < 4; i++) {
        /* The marks fall at 4096, 12288, 20480 and 28672, half a quarter away from the quarters'
           edges. */
        marks[i].dwOffset = i * QUARTER + QUARTER / 2;
        marks[i].hEventNotify = streamEvents[i];
    }
    /* DirectSound takes notification positions only while the buffer is stopped, so this comes
       before Play. */
    hr = IDirectSoundNotify_SetNotificationPositions(notify, 4, marks);
    if (FAILED(hr)) fail("SetNotificationPositions", hr);
    IDirectSoundNotify_Release(notify);
    /* Three and a half quarters before it plays, from the write cursor (the start, while
     * stopped). */
    if (FAILED(IDirectSoundBuffer_GetCurrentPosition(stream, &play, &primeWrite))) primeWrite = 0;
    /* WriteStream advances nextWrite from its present value, so it must first hold the place where
       DSBLOCK_FROMWRITECURSOR will lock. */
    nextWrite = primeWrite % STREAM_BYTES;
    /* The flag makes DirectSound ignore the offset of 0. The length is 3 * 8192 + 4096 = 28672
       bytes. */
    WriteStream(0, 3 * QUARTER + QUARTER / 2, DSBLOCK_FROMWRITECURSOR);
    /* Started before Play, so that the thread is there to answer the first mark. */
    streamThread = CreateThread(NULL, 0, StreamThread, NULL, 0, NULL);
    if (!streamThread) fail("CreateThread", 0);
    hr = IDirectSoundBuffer_Play(stream, 0, 0, DSBPLAY_LOOPING);
    if (FAILED(hr)) fail("Play(stream)", hr);
}

static void PlayBlip(void)
{
    if (!blip) return;
    /* Play does not rewind a buffer that is already playing, so the position is set back first.
       There is one buffer, so a quick second blip cuts off the first. */
    IDirectSoundBuffer_SetCurrentPosition(blip, 0);
    if (SUCCEEDED(IDirectSoundBuffer_Play(blip, 0, 0, 0))) blips++;
}

static void StopSound(FILE* log)
{
    DWORD play = 0, write = 0, status = 0;
    if (stream) {
        /* Cursors and status are read before Stop; afterwards the playing flag would be clear. */
        IDirectSoundBuffer_GetCurrentPosition(stream, &play, &write);
        IDirectSoundBuffer_GetStatus(stream, &status);
        IDirectSoundBuffer_Stop(stream);
    }
    if (streamThread) {
        /* The thread must have ended before the stream is released below, since Refill locks it.
           After the wait its counters can be read without the critical section. */
        SetEvent(streamEvents[4]);
        WaitForSingleObject(streamThread, INFINITE);
        CloseHandle(streamThread);
    }
    if (log && stream) {
        fprintf(log, "stream notifications %lu\n", (unsigned long)notifications);
        fprintf(log, "stream positions %lu\n", (unsigned long)positions);
        fprintf(log, "stream bytes %lu\n", (unsigned long)streamedBytes);
        fprintf(log, "stream wraps %lu\n", (unsigned long)wraps);
        fprintf(log, "stream prime write cursor %lu\n", (unsigned long)primeWrite);
        fprintf(log, "stream playing %d at the end, cursors %lu %lu\n",
                (status & DSBSTATUS_PLAYING) ? 1 : 0, (unsigned long)play, (unsigned long)write);
        fprintf(log, "blips %d\n", blips);
    }
    /* The buffers go before the DirectSound object that made them. */
    if (stream) IDirectSoundBuffer_Release(stream);
    if (blip) IDirectSoundBuffer_Release(blip);
    if (sound) IDirectSound_Release(sound);
}

/* ---- Music ---- */

/* The tune beside the program: the folder of its own file. */
static int music;

static void StartMusic(void)
{
    char path[MAX_PATH], command[MAX_PATH + 64];
    char* slash;
    MCIERROR error;
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    /* A length equal to the buffer's size means that the path was cut short. */
    if (length == 0 || length >= sizeof path) return;
    slash = strrchr(path, '\\');
    if (!slash) slash = strrchr(path, '/');
    /* Cuts after the separator, so "C:\games\game.exe" becomes "C:\games\" and the file name can
       follow directly. The quotes in the command keep a folder with spaces in one piece. */
    if (slash) slash[1] = 0;
    sprintf(command, "open \"%smusic.mid\" type sequencer alias music", path);
    error = mciSendStringA(command, NULL, 0, NULL);
    if (error) {
        fprintf(stderr, "period_sound_game: %s: MCI error %lu\n", command, (unsigned long)error);
        return;
    }
    /* Set once the device is open, even if playing fails below, because StopMusic must then close
       it. */
    music = 1;
    error = mciSendStringA("play music from 0", NULL, 0, NULL);
    if (error) fprintf(stderr, "period_sound_game: play: MCI error %lu\n", (unsigned long)error);
}

static void StopMusic(FILE* log)
{
    /* Empty at first, so a status query that fails prints as nothing. The queries have to come
       before "close music", which ends the alias. */
    char mode[32] = "", position[32] = "", length[32] = "";
    if (!music) {
        if (log) fprintf(log, "music none\n");
        return;
    }
    mciSendStringA("status music mode", mode, sizeof mode, NULL);
    mciSendStringA("status music position", position, sizeof position, NULL);
    mciSendStringA("status music length", length, sizeof length, NULL);
    if (log) fprintf(log, "music %s at %s of %s\n", mode, position, length);
    mciSendStringA("close music", NULL, 0, NULL);
}

/* ---- Input ---- */

static LPDIRECTINPUTDEVICEA MakeDevice(HWND window, REFGUID guid, LPCDIDATAFORMAT format)
{
    LPDIRECTINPUTDEVICEA device = NULL;
    DIPROPDWORD size;
    HRESULT hr = IDirectInput_CreateDevice(input, guid, &device, NULL);
    if (FAILED(hr)) {
        fail("CreateDevice", hr);
        return NULL;
    }
    /* The data format and the buffer size have to be set before Acquire, as DirectInput does not
       let them change on an acquired device. */
    if (FAILED(hr = IDirectInputDevice_SetDataFormat(device, format))) fail("SetDataFormat", hr);
    /* With foreground access the device is lost when another window comes to the front;
       ReadBuffered acquires it again. */
    hr = IDirectInputDevice_SetCooperativeLevel(device, window,
                                                DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    if (FAILED(hr)) fail("IDirectInputDevice::SetCooperativeLevel", hr);
    memset(&size, 0, sizeof size);
    size.diph.dwSize = sizeof size;
    size.diph.dwHeaderSize = sizeof size.diph;
    size.diph.dwHow = DIPH_DEVICE;
    /* The default buffer size is 0, with which GetDeviceData gives no events at all. */
    size.dwData = BUFFERED;
    hr = IDirectInputDevice_SetProperty(device, DIPROP_BUFFERSIZE, &size.diph);
    if (FAILED(hr)) fail("SetProperty(DIPROP_BUFFERSIZE)", hr);
    /* The result is not checked because ReadBuffered tries again each frame while the device is
       not acquired. */
    IDirectInputDevice_Acquire(device);
    return device;
}

static void StartInput(HINSTANCE instance, HWND window)
{
    HRESULT hr = DirectInputCreateA(instance, DIRECTINPUT_VERSION, &input, NULL);
    if (FAILED(hr)) {
        fail("DirectInputCreate", hr);
        input = NULL;
        return;
    }
    /* If either device cannot be made its pointer stays NULL, and ReadInput goes on with the
       other. */
    keyboard = MakeDevice(window, &GUID_SysKeyboard, &c_dfDIKeyboard);
    mouse = MakeDevice(window, &GUID_SysMouse, &c_dfDIMouse);
}

static void Move(int dx, int dy)
{
    int x = playerX + dx, y = playerY + dy;
    /* The bounds are tested before level[y][x] is read. A refused step leaves the player in place. */
    if (x < 0 || y < 0 || x >= LEVEL_W || y >= LEVEL_H || level[y][x] == '#') return;
    playerX = x;
    playerY = y;
    if (level[y][x] == '*') {
        /* The gem turns to floor at once, so it scores only once. */
        level[y][x] = '.';
        score += 100;
        PlayBlip();
    }
}

static void KeyPressed(DWORD key)
{
    /* Called for real key presses by ReadInput and for scripted ones by PlayScript, so both act
       alike. */
    switch (key) {
    case DIK_LEFT: Move(-1, 0); break;
    case DIK_RIGHT: Move(1, 0); break;
    case DIK_UP: Move(0, -1); break;
    case DIK_DOWN: Move(0, 1); break;
    case DIK_SPACE:
        score += 1;
        PlayBlip();
        break;
    case DIK_ESCAPE: quit = 1; break;
    default: break;
    }
}

static void MouseMoved(int dx, int dy)
{
    /* Takes relative motion and keeps the cursor within 0 to 799 and 0 to 599. */
    cursorX += dx;
    cursorY += dy;
    if (cursorX < 0) cursorX = 0;
    if (cursorY < 0) cursorY = 0;
    if (cursorX > WIDTH - 1) cursorX = WIDTH - 1;
    if (cursorY > HEIGHT - 1) cursorY = HEIGHT - 1;
}

/* A click on a floor tile puts a gem there, on a gem takes it away. */
static void Clicked(void)
{
    int x = (cursorX - LEVEL_X) / TILE, y = (cursorY - LEVEL_Y) / TILE;
    clicks++;
    PlayBlip();
    /* The cursor is compared with the level's corner as well as x and y, because division rounds
       towards zero: cursorX 39 gives (39 - 40) / 16 = 0, which would pass for column 0. The click
       is counted and heard even outside the level. */
    if (cursorX < LEVEL_X || cursorY < LEVEL_Y || x >= LEVEL_W || y >= LEVEL_H) return;
    if (level[y][x] == '.')
        level[y][x] = '*';
    else if (level[y][x] == '*')
        level[y][x] = '.';
}

/* Gives the device's buffered data, acquiring it again where it was lost. */
static DWORD ReadBuffered(LPDIRECTINPUTDEVICEA device, DIDEVICEOBJECTDATA* data)
{
    /* On the way in this is the room in `data`, on the way out the number of events read. */
    DWORD count = BUFFERED;
    HRESULT hr;
    if (!device) return 0;
    hr = IDirectInputDevice_GetDeviceData(device, sizeof *data, data, &count, 0);
    if (hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED) {
        IDirectInputDevice_Acquire(device);
        /* Nothing is read in the frame that acquires the device again; events arrive from the next
           one on. */
        return 0;
    }
    /* An overflowed device buffer is reported by a success code, so the events that were kept are
       still used. */
    return SUCCEEDED(hr) ? count : 0;
}

static void ReadInput(void)
{
    DIDEVICEOBJECTDATA data[BUFFERED];
    DWORD count, i;
    count = ReadBuffered(keyboard, data);
    /* The high bit marks a press and is clear on release, so a held key acts once. */
    for (i = 0; i < count; i++)
        if (data[i].dwData & 0x80) KeyPressed(data[i].dwOfs);
    count = ReadBuffered(mouse, data);
    /* Events are applied in the order they happened, so a click uses the cursor's position at that
       moment and not the one at the end of the frame. */
    for (i = 0; i < count; i++) {
        if (data[i].dwOfs == DIMOFS_X) MouseMoved((int)data[i].dwData, 0);
        if (data[i].dwOfs == DIMOFS_Y) MouseMoved(0, (int)data[i].dwData);
        if (data[i].dwOfs == DIMOFS_BUTTON0 && (data[i].dwData & 0x80)) Clicked();
    }
    /* The buffered events above drive the game; this state is only shown by DrawFrame. It is zero
       without a device or after a failed read, so that nothing looks held. */
    memset(keys, 0, sizeof keys);
    memset(&mouseState, 0, sizeof mouseState);
    if (keyboard && FAILED(IDirectInputDevice_GetDeviceState(keyboard, sizeof keys, keys)))
        memset(keys, 0, sizeof keys);
    if (mouse && FAILED(IDirectInputDevice_GetDeviceState(mouse, sizeof mouseState, &mouseState)))
        memset(&mouseState, 0, sizeof mouseState);
}

/* The scripted moves: at frame `frame`, a key pressed, or the mouse moved by (dx, dy) and
 * clicked when `click`. */
static const struct {
    int frame;
    /* 0 for an entry that presses no key. */
    DWORD key;
    int dx, dy, click;
} script[] = {
    {10, DIK_RIGHT, 0, 0, 0}, {14, DIK_RIGHT, 0, 0, 0}, {18, DIK_RIGHT, 0, 0, 0},
    {22, DIK_RIGHT, 0, 0, 0}, {26, DIK_DOWN, 0, 0, 0},  {30, DIK_DOWN, 0, 0, 0},
    {34, DIK_SPACE, 0, 0, 0}, {40, 0, -280, -150, 0},   {44, 0, -8, 0, 1},
    {50, DIK_DOWN, 0, 0, 0},  {54, DIK_DOWN, 0, 0, 0},  {58, DIK_RIGHT, 0, 0, 0},
    {64, 0, 32, 16, 1},       {70, DIK_SPACE, 0, 0, 0}, {80, DIK_DOWN, 0, 0, 0},
};

static void PlayScript(int n)
{
    size_t i;
    /* The whole table is searched, so entries need not be sorted and several may share a frame. */
    for (i = 0; i < sizeof script / sizeof script[0]; i++) {
        if (script[i].frame != n) continue;
        if (script[i].key) KeyPressed(script[i].key);
        /* The move comes before the click. Without real mouse input, frame 40 takes the cursor
           from (400, 300) to (120, 150), and frame 44 moves it to (112, 150) and clicks column 72
           / 16 = 4, row 70 / 16 = 4. */
        if (script[i].dx || script[i].dy) MouseMoved(script[i].dx, script[i].dy);
        if (script[i].click) Clicked();
    }
}

/* ---- Drawing ---- */

static DWORD Rgb16(int r, int g, int b)
{
    /* Packs 8-bit channels as 5-6-5 by dropping their low bits: (255, 160, 0) gives 31 << 11 | 40
       << 5 | 0 = 0xFD00. */
    return (DWORD)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

static void Fill(int x, int y, int w, int h, DWORD colour)
{
    DDBLTFX fx;
    RECT r;
    HRESULT hr;
    /* DrawFrame relies on this for the motion bars, whose width is 0 while the mouse rests. */
    if (w <= 0 || h <= 0) return;
    memset(&fx, 0, sizeof fx);
    fx.dwSize = sizeof fx;
    /* A raw pixel value for the surface, so colours have to come from Rgb16 and not from GDI's
       RGB. */
    fx.dwFillColor = colour;
    SetRect(&r, x, y, x + w, y + h);
    hr = IDirectDrawSurface7_Blt(back, &r, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    if (FAILED(hr)) fail("Blt", hr);
}

static void Text(HDC dc, int x, int y, const char* text)
{
    TextOutA(dc, x, y, text, (int)strlen(text));
}

static void DrawFrame(int n)
{
    int x, y, i;
    HDC dc;
    HRESULT hr;
    char line[96];

    /* The back buffer still holds an older frame after a flip, so all of it is painted again. */
    Fill(0, 0, WIDTH, HEIGHT, Rgb16(0, 0, 48));
    /* A band that moves with the frame number. */
    Fill((n * 4) % (WIDTH - 40), HEIGHT - 24, 40, 8, Rgb16(255, 160, 0));
    /* DirectInput's state: a cell a key, lit while held; the mouse's buttons and motion. */
    for (i = 0; i < 256; i++)
        Fill(480 + (i % 32) * 9, 90 + (i / 32) * 9, 8, 8,
             keys[i] & 0x80 ? Rgb16(255, 255, 0) : Rgb16(40, 40, 90));
    for (i = 0; i < 3; i++)
        Fill(480 + i * 30, 200, 24, 16,
             mouseState.rgbButtons[i] & 0x80 ? Rgb16(255, 0, 0) : Rgb16(90, 40, 40));
    /* Motion is cut to 100 either way, which keeps the bars between 520 and 720. */
    x = mouseState.lX < -100 ? -100 : mouseState.lX > 100 ? 100 : (int)mouseState.lX;
    y = mouseState.lY < -100 ? -100 : mouseState.lY > 100 ? 100 : (int)mouseState.lY;
    /* Negative motion grows to the left of 620: -30 fills from 590 to 620. */
    Fill(620 + (x < 0 ? x : 0), 200, x < 0 ? -x : x, 6, Rgb16(0, 255, 0));
    Fill(620 + (y < 0 ? y : 0), 210, y < 0 ? -y : y, 6, Rgb16(0, 200, 255));

    hr = IDirectDrawSurface7_GetDC(back, &dc);
    if (FAILED(hr)) {
        fail("GetDC", hr);
        return;
    }
    if (tileDC) {
        for (y = 0; y < LEVEL_H; y++) {
            for (x = 0; x < LEVEL_W; x++) {
                /* The tiles lie side by side in the bitmap: wall, floor, gem, player. Any other
                   character is drawn as floor, and Move lets the player walk on it too. */
                int kind = level[y][x] == '#' ? 0 : level[y][x] == '*' ? 2 : 1;
                if (x == playerX && y == playerY) kind = 3;
                BitBlt(dc, LEVEL_X + x * TILE, LEVEL_Y + y * TILE, TILE, TILE, tileDC, kind * TILE,
                       0, SRCCOPY);
            }
        }
    }
    {
        HFONT font =
            CreateFontA(20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, "Arial Cyr");
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        Text(dc, 40, 20, strings[IDS_TITLE]);
        /* The buffer of 96 is enough for the longest line below: two strings of 31 characters, two
           numbers of up to 11 and four spaces make 88 and the terminating zero. */
        sprintf(line, "%s %05d", strings[IDS_SCORE], score);
        Text(dc, 40, 300, line);
        sprintf(line, "%s %d  %s %d", strings[IDS_PLAYS], plays, strings[IDS_BEST], best);
        Text(dc, 40, 330, line);
        Text(dc, 480, 60, strings[IDS_KEYS]);
        Text(dc, 480, 170, strings[IDS_MOUSE]);
        sprintf(line, "%d", n);
        Text(dc, 700, 20, line);
        /* The old font goes back first, since GDI does not delete a font that is still selected. A
           new one is made each frame, so leaving it would use up GDI handles. */
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    /* The surface stays locked while its DC is out, so the fills for the cursor must wait until
       after this. */
    IDirectDrawSurface7_ReleaseDC(back, dc);
    /* The mouse's cursor, a cross cut at the screen's edges. */
    x = cursorX - 6 < 0 ? 0 : cursorX - 6;
    /* Right and bottom edges are exclusive, so the full cross is 13 pixels wide. At cursorX 3 it
       runs from 0 to 10, and at 799 from 793 to 800. */
    i = cursorX + 7 > WIDTH ? WIDTH : cursorX + 7;
    Fill(x, cursorY, i - x, 1, Rgb16(255, 255, 255));
    y = cursorY - 6 < 0 ? 0 : cursorY - 6;
    i = cursorY + 7 > HEIGHT ? HEIGHT : cursorY + 7;
    Fill(cursorX, y, 1, i - y, Rgb16(255, 255, 255));
}

static void WriteLittle(FILE* f, unsigned long value, int bytes)
{
    /* Low byte first, as BMP needs, whatever the layout of a struct would be: 66 in four bytes is
       42 00 00 00 in hex. */
    while (bytes--) {
        fputc((int)(value & 0xFF), f);
        value >>= 8;
    }
}

/* Writes the front buffer as a 16-bit BMP with its masks (BI_BITFIELDS). */
static void Shot(const char* folder, int n)
{
    DDSURFACEDESC2 desc;
    char name[MAX_PATH + 32];
    FILE* f;
    HRESULT hr;
    int row, y, bytes;
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    /* The main loop calls this after Flip, so the front surface holds the frame just drawn. */
    hr = IDirectDrawSurface7_Lock(front, NULL, &desc, DDLOCK_WAIT | DDLOCK_READONLY, NULL);
    if (FAILED(hr)) {
        fail("Lock", hr);
        return;
    }
    bytes = (int)desc.dwWidth * 2;
    /* BMP rows are padded to a multiple of four bytes. A width of 800 gives 1600 and needs no
       padding; 801 would give 1602 and a row of 1604. */
    row = (bytes + 3) & ~3;
    sprintf(name, "%s/frame-%d.bmp", folder, n);
    f = fopen(name, "wb");
    if (!f) {
        fprintf(stderr, "period_sound_game: cannot write %s\n", name);
    } else {
        fputc('B', f);
        fputc('M', f);
        /* The pixels start after 14 bytes of file header, 40 of info header and 12 of masks, 66 in
           all. At 800x600 the file is 66 + 1600 * 600 = 960066 bytes. */
        WriteLittle(f, (unsigned long)(66 + row * (int)desc.dwHeight), 4);
        WriteLittle(f, 0, 4);
        WriteLittle(f, 66, 4);
        WriteLittle(f, 40, 4);
        WriteLittle(f, desc.dwWidth, 4);
        WriteLittle(f, desc.dwHeight, 4);
        WriteLittle(f, 1, 2);
        WriteLittle(f, 16, 2);
        WriteLittle(f, BI_BITFIELDS, 4);
        WriteLittle(f, (unsigned long)(row * (int)desc.dwHeight), 4);
        WriteLittle(f, 2835, 4);
        WriteLittle(f, 2835, 4);
        WriteLittle(f, 0, 4);
        WriteLittle(f, 0, 4);
        /* The masks are taken from the surface, so the file names the channel layout that the
           display really uses. */
        WriteLittle(f, desc.ddpfPixelFormat.dwRBitMask, 4);
        WriteLittle(f, desc.ddpfPixelFormat.dwGBitMask, 4);
        WriteLittle(f, desc.ddpfPixelFormat.dwBBitMask, 4);
        /* A positive height means that the bottom row comes first. Rows are found by lPitch, which
           can be larger than the visible width in bytes. */
        for (y = (int)desc.dwHeight - 1; y >= 0; y--) {
            static const char pad[4] = {0, 0, 0, 0};
            fwrite((const char*)desc.lpSurface + y * desc.lPitch, 1, (size_t)bytes, f);
            fwrite(pad, 1, (size_t)(row - bytes), f);
        }
        fclose(f);
    }
    /* Reached whether or not the file could be opened, because the lock must be given back either
       way. */
    IDirectDrawSurface7_Unlock(front, NULL);
}

static int StartDisplay(HWND window)
{
    DDSURFACEDESC2 desc;
    DDSCAPS2 caps;
    HRESULT hr = DirectDrawCreateEx(NULL, (LPVOID*)&dd, &IID_IDirectDraw7, NULL);
    if (FAILED(hr)) {
        fail("DirectDrawCreateEx", hr);
        return 0;
    }
    /* Exclusive fullscreen access is needed before the mode can be set and a flip chain made. */
    hr = IDirectDraw7_SetCooperativeLevel(dd, window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    if (FAILED(hr)) fail("SetCooperativeLevel", hr);
    hr = IDirectDraw7_SetDisplayMode(dd, WIDTH, HEIGHT, 16, 0, 0);
    if (FAILED(hr)) {
        fail("SetDisplayMode", hr);
        return 0;
    }
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    /* One primary surface with one back buffer; Flip exchanges their contents' roles, while
       `front` and `back` keep their meaning. */
    desc.dwBackBufferCount = 1;
    hr = IDirectDraw7_CreateSurface(dd, &desc, &front, NULL);
    if (FAILED(hr)) {
        fail("CreateSurface", hr);
        return 0;
    }
    memset(&caps, 0, sizeof caps);
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    /* This adds a reference to the back buffer, which is why WinMain releases it apart from the
       front. */
    hr = IDirectDrawSurface7_GetAttachedSurface(front, &caps, &back);
    if (FAILED(hr)) {
        fail("GetAttachedSurface", hr);
        return 0;
    }
    return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    WNDCLASSA wc;
    HWND window;
    MSG msg;
    HRESULT hr;
    int frames = 0, shots[MAX_SHOTS], shotCount = 0, n = 0, i, fresh = 0, scripted = 0;
    char folder[MAX_PATH] = ".", name[MAX_PATH + 32];
    char* token;
    char line[1024];
    DWORD start;
    FILE* log;
    (void)previous;
    (void)show;

    /* strtok writes into its text, so it works on a copy, cut at 1023 characters. Words are split
       at spaces, so the folder's name cannot contain one. */
    strncpy(line, commandLine ? commandLine : "", sizeof line - 1);
    line[sizeof line - 1] = 0;
    token = strtok(line, " ");
    if (token) frames = atoi(token);
    token = strtok(NULL, " ");
    if (token) {
        strncpy(folder, token, sizeof folder - 1);
        folder[sizeof folder - 1] = 0;
    }
    while ((token = strtok(NULL, " ")) != NULL) {
        if (strcmp(token, "fresh") == 0)
            fresh = 1;
        else if (strcmp(token, "script") == 0)
            scripted = 1;
        else if (shotCount < MAX_SHOTS)
            shots[shotCount++] = atoi(token);
    }
    if (frames <= 0) {
        fprintf(stderr, "usage: period_sound_game FRAMES FOLDER [fresh] [script] [SHOT...]\n");
        return 2;
    }

    LoadLevel(instance);
    /* Has to come before the window is made, since its title is one of these strings. */
    LoadStrings(instance);
    StartSettings(fresh);

    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_GAME));
    if (!wc.hIcon) fail("LoadIcon", 0);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "PeriodSoundGame";
    if (!RegisterClassA(&wc)) {
        fail("RegisterClass", 0);
        return 1;
    }
    window = CreateWindowExA(0, "PeriodSoundGame", strings[IDS_TITLE], WS_POPUP | WS_VISIBLE, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), NULL,
                             NULL, instance, NULL);
    if (!window) {
        fail("CreateWindowEx", 0);
        return 1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    /* DirectDraw, DirectInput and DirectSound all tie their cooperative level to the window, so it
       must exist before they start. */
    if (!StartDisplay(window)) return 1;
    LoadTiles(instance);
    StartInput(instance, window);
    StartSound(window);
    StartMusic();

    start = timeGetTime();
    while (n < frames && !quit) {
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        /* Sixty frames a second. */
        if (timeGetTime() - start < (DWORD)n * 1000 / 60) {
            /* Frame n is due n * 1000 / 60 ms after the start: 16, 33, 50 and so on. Counting from
               the start keeps rounding from adding up, and frames that are late follow without a
               wait until they catch up. */
            Sleep(1);
            continue;
        }
        /* Real input goes before the script and both before drawing, so a frame shows the moves
           made in it. */
        ReadInput();
        WatchStream();
        if (scripted) PlayScript(n);
        DrawFrame(n);
        hr = IDirectDrawSurface7_Flip(front, NULL, DDFLIP_WAIT);
        if (FAILED(hr)) fail("Flip", hr);
        for (i = 0; i < shotCount; i++)
            if (shots[i] == n) Shot(folder, n);
        n++;
    }

    sprintf(name, "%s/log.txt", folder);
    log = fopen(name, "w");
    if (!log) fprintf(stderr, "period_sound_game: cannot write %s\n", name);
    if (log) {
        fprintf(log, "frames %d\n", n);
        fprintf(log, "score %d clicks %d\n", score, clicks);
        fprintf(log, "plays %d best %d\n", plays, best);
        fprintf(log, "icon %s\n", wc.hIcon ? "loaded" : "missing");
    }
    /* The three calls below take a NULL log and still stop the music and sound and save the score,
       so a file that cannot be opened costs only the report. */
    StopMusic(log);
    StopSound(log);
    EndSettings(log);
    if (log) fclose(log);

    if (keyboard) {
        IDirectInputDevice_Unacquire(keyboard);
        IDirectInputDevice_Release(keyboard);
    }
    if (mouse) {
        IDirectInputDevice_Unacquire(mouse);
        IDirectInputDevice_Release(mouse);
    }
    if (input) IDirectInput_Release(input);
    if (tileDC) {
        /* The tiles must leave the DC before they can be deleted. oldTiles is NULL when LoadTiles
           failed. */
        if (oldTiles) SelectObject(tileDC, oldTiles);
        DeleteDC(tileDC);
    }
    if (tiles) DeleteObject(tiles);
    if (back) IDirectDrawSurface7_Release(back);
    if (front) IDirectDrawSurface7_Release(front);
    /* The mode is restored while the program still has exclusive access; the window is destroyed
       only after DirectDraw has let go of it. */
    IDirectDraw7_RestoreDisplayMode(dd);
    IDirectDraw7_SetCooperativeLevel(dd, window, DDSCL_NORMAL);
    IDirectDraw7_Release(dd);
    DestroyWindow(window);
    return 0;
}
