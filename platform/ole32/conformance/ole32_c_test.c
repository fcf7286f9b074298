/* A program in C on every header of the platform: a window class through the plain names,
   DirectDraw and DirectSound made through CoCreateInstance and Initialize, DirectInput and the
   creation functions, all called through the C macros. ole32_c_test.cpp runs it. The GUIDs it
   names are defined here. */
#define INITGUID
#define COBJMACROS
#include <windows.h>
#include <mmsystem.h>
#include <ddraw.h>
#include <dsound.h>
#define DIRECTINPUT_VERSION 0x0700
#include <dinput.h>
#include <dmusici.h>
#include <dplay.h>
#include <dplobby.h>
#include <tchar.h>

#include "support/c_steps.h"

/* 0 when every step gave what it should; otherwise the number of the first step that did not,
   with what it gave in `result`. `music` is what CoCreateInstance answered for DirectMusic's
   performance. */
int ComThroughC(HRESULT* result, HRESULT* music)
{
    WNDCLASS wc;
    HWND window;
    HINSTANCE instance = GetModuleHandleA(NULL);
    LPDIRECTDRAW7 draw = NULL;
    LPDIRECTDRAW plain = NULL;
    LPDIRECTSOUND sound = NULL;
    LPDIRECTINPUTA input = NULL;
    LPDIRECTMUSICPERFORMANCE performance = NULL;
    IUnknown* other = NULL;
    DDCAPS caps;
    HRESULT hr;
    int step = 0;

    ZeroMemory(&wc, sizeof(wc));
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = TEXT("ComThroughC");
    CHECK(RegisterClass(&wc) != 0);
    window = CreateWindow(TEXT("ComThroughC"), TEXT("COM from C"), WS_OVERLAPPEDWINDOW, 0, 0, 64,
                          64, NULL, NULL, instance, NULL);
    CHECK(window != NULL);

    STEP(CoCreateInstance(&CLSID_DirectDraw7, NULL, CLSCTX_INPROC_SERVER, &IID_IDirectDraw7,
                          (void**)&draw),
         CO_E_NOTINITIALIZED);
    CHECK(draw == NULL);
    STEP(CoInitialize(NULL), S_OK);
    STEP(CoInitialize(NULL), S_FALSE);
    CoUninitialize();

    STEP(CoCreateInstance(&CLSID_DirectDraw7, NULL, CLSCTX_INPROC_SERVER, &IID_IDirectDraw7,
                          (void**)&draw),
         S_OK);
    STEP(IDirectDraw7_Initialize(draw, NULL), DD_OK);
    STEP(IDirectDraw7_SetCooperativeLevel(draw, window, DDSCL_NORMAL), DD_OK);
    ZeroMemory(&caps, sizeof(caps));
    caps.dwSize = sizeof(caps);
    STEP(IDirectDraw7_GetCaps(draw, &caps, NULL), DD_OK);
    STEP(CoCreateInstance(&CLSID_DirectDraw7, (IUnknown*)draw, CLSCTX_INPROC_SERVER, &IID_IUnknown,
                          (void**)&other),
         CLASS_E_NOAGGREGATION);
    CHECK(other == NULL);
    CHECK(IDirectDraw7_Release(draw) == 0);

    STEP(CoCreateInstance(&CLSID_DirectSound, NULL, CLSCTX_INPROC_SERVER, &IID_IDirectSound,
                          (void**)&sound),
         S_OK);
    STEP(IDirectSound_Initialize(sound, NULL), DS_OK);
    STEP(IDirectSound_SetCooperativeLevel(sound, window, DSSCL_NORMAL), DS_OK);
    CHECK(IDirectSound_Release(sound) == 0);

    *music = CoCreateInstance(&CLSID_DirectMusicPerformance, NULL, CLSCTX_INPROC_SERVER,
                              &IID_IDirectMusicPerformance, (void**)&performance);
    if (performance) IDirectMusicPerformance_Release(performance);

    /* The creation functions link from C. */
    STEP(DirectDrawCreate(NULL, &plain, NULL), DD_OK);
    CHECK(IDirectDraw_Release(plain) == 0);
    draw = NULL;
    STEP(DirectDrawCreateEx(NULL, (void**)&draw, &IID_IDirectDraw7, NULL), DD_OK);
    CHECK(IDirectDraw7_Release(draw) == 0);
    sound = NULL;
    STEP(DirectSoundCreate(NULL, &sound, NULL), DS_OK);
    CHECK(IDirectSound_Release(sound) == 0);
    STEP(DirectInputCreateA(instance, DIRECTINPUT_VERSION, &input, NULL), DI_OK);
    CHECK(IDirectInput_Release(input) == 0);

    CoUninitialize();
    CHECK(DestroyWindow(window));
    return 0;
}
