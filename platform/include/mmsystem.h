// winmm for the Linux build: the multimedia timer, the joystick calls and PlaySound.
#ifndef PLATFORM_MMSYSTEM_H
#define PLATFORM_MMSYSTEM_H

#include <windows.h>

EXTERN_C_START

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

// Milliseconds of a monotonic clock; wraps at 2^32.
DWORD WINAPI timeGetTime(void);
// The timer resolution a program asks for (1 ms and up), and gives back with the same value.
MMRESULT WINAPI timeBeginPeriod(UINT period);
MMRESULT WINAPI timeEndPeriod(UINT period);

// ---- joysticks --------------------------------------------------------------------------
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_INVALPARAM 11
#define JOYERR_NOERROR 0
#define JOYERR_PARMS 165
#define JOYERR_NOCANDO 166
#define JOYERR_UNPLUGGED 167
#define JOYSTICKID1 0
#define JOYSTICKID2 1

#define JOY_BUTTON1 0x0001u
#define JOY_BUTTON2 0x0002u
#define JOY_BUTTON3 0x0004u
#define JOY_BUTTON4 0x0008u
#define JOY_RETURNX 0x00000001u
#define JOY_RETURNY 0x00000002u
#define JOY_RETURNZ 0x00000004u
#define JOY_RETURNR 0x00000008u
#define JOY_RETURNU 0x00000010u
#define JOY_RETURNV 0x00000020u
#define JOY_RETURNPOV 0x00000040u
#define JOY_RETURNBUTTONS 0x00000080u
#define JOY_RETURNRAWDATA 0x00000100u
#define JOY_RETURNPOVCTS 0x00000200u
#define JOY_RETURNCENTERED 0x00000400u
#define JOY_RETURNALL                                                                              \
    (JOY_RETURNX | JOY_RETURNY | JOY_RETURNZ | JOY_RETURNR | JOY_RETURNU | JOY_RETURNV |           \
     JOY_RETURNPOV | JOY_RETURNBUTTONS)
#define JOY_POVCENTERED ((WORD)-1)
#define JOY_POVFORWARD 0
#define JOY_POVRIGHT 9000
#define JOY_POVBACKWARD 18000
#define JOY_POVLEFT 27000

typedef struct joyinfo_tag {
    UINT wXpos;
    UINT wYpos;
    UINT wZpos;
    UINT wButtons;
} JOYINFO, *PJOYINFO, *LPJOYINFO;

typedef struct joyinfoex_tag {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwXpos;
    DWORD dwYpos;
    DWORD dwZpos;
    DWORD dwRpos;
    DWORD dwUpos;
    DWORD dwVpos;
    DWORD dwButtons;
    DWORD dwButtonNumber;
    DWORD dwPOV;
    DWORD dwReserved1;
    DWORD dwReserved2;
} JOYINFOEX, *PJOYINFOEX, *LPJOYINFOEX;

// How many joysticks the driver takes (16); the attached ones are the first.
UINT WINAPI joyGetNumDevs(void);
// Positions 0..65535 with the centre at 32768; POV in hundredths of a degree.
MMRESULT WINAPI joyGetPosEx(UINT joystick, LPJOYINFOEX info);
MMRESULT WINAPI joyGetPos(UINT joystick, LPJOYINFO info);

// ---- PlaySound ---------------------------------------------------------------------------
#define SND_SYNC 0x00000000u
#define SND_ASYNC 0x00000001u
#define SND_NODEFAULT 0x00000002u
#define SND_MEMORY 0x00000004u
#define SND_LOOP 0x00000008u
#define SND_NOSTOP 0x00000010u
#define SND_NOWAIT 0x00002000u
#define SND_ALIAS 0x00010000u
#define SND_FILENAME 0x00020000u
#define SND_RESOURCE 0x00040004u
#define SND_PURGE 0x00000040u
#define SND_APPLICATION 0x00000080u

// A WAV file (SND_FILENAME) or one in memory (SND_MEMORY), once or looped (SND_ASYNC |
// SND_LOOP); null stops what plays.
BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
BOOL WINAPI sndPlaySoundA(LPCSTR sound, UINT flags);
#define PlaySound PlaySoundA
#define sndPlaySound sndPlaySoundA

EXTERN_C_END

#endif
