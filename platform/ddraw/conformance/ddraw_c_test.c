/* DirectDraw from C, through the call macros only: the object and its versions, a surface,
   a fill read back through a lock, the first version's surface interface, a palette, a clipper,
   and their release. ddraw_c_test.cpp runs it. */
#define COBJMACROS
#include <windows.h>
#include <ddraw.h>

#include <string.h>

#include "support/c_steps.h"

/* 0 when every step gave what it should; otherwise the number of the first step that did not,
   with what it gave in `result`. */
int DirectDrawThroughC(HWND window, HRESULT* result)
{
    /* The steps build on one another: the first object gives the version 7 one, which creates the
       surface, palette and clipper used later. Their order is therefore part of the test, and so
       is the order of the releases at the end. */
    LPDIRECTDRAW dd1 = NULL;
    LPDIRECTDRAW7 dd7 = NULL;
    LPDIRECTDRAWSURFACE7 surface = NULL;
    LPDIRECTDRAWSURFACE first = NULL;
    LPDIRECTDRAWPALETTE palette = NULL;
    LPDIRECTDRAWCLIPPER clipper = NULL;
    DDSURFACEDESC2 desc;
    DDSURFACEDESC shortDesc;
    DDBLTFX fx;
    PALETTEENTRY entries[256];
    HWND clipWindow = NULL;
    HRESULT hr;
    int step = 0;

    STEP(DirectDrawCreate(NULL, &dd1, NULL), DD_OK);
    /* This adds an interface pointer to release and does not replace dd1, so both are released at
       the end. */
    STEP(IDirectDraw_QueryInterface(dd1, &IID_IDirectDraw7, (void**)&dd7), DD_OK);
    STEP(IDirectDraw7_SetCooperativeLevel(dd7, window, DDSCL_NORMAL), DD_OK);

    /* The structure is cleared so that unused fields are zero, and its size is set because
       DirectDraw tells structure versions apart by it. */
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 4;
    desc.dwHeight = 3;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    STEP(IDirectDraw7_CreateSurface(dd7, &desc, &surface, NULL), DD_OK);
    memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x00123456;
    STEP(IDirectDrawSurface7_Blt(surface, NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx),
         DD_OK);
    /* Clearing it again means the width and height checked below come from Lock, not from the
       request above. */
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    STEP(IDirectDrawSurface7_Lock(surface, NULL, &desc, DDLOCK_WAIT, NULL), DD_OK);
    CHECK(desc.lpSurface != NULL && desc.dwWidth == 4 && desc.dwHeight == 3);
    /* No pixel format was asked for, so the depth may vary; the fill value is compared as a whole
       DWORD only at 32 bits. */
    CHECK(desc.ddpfPixelFormat.dwRGBBitCount != 32 || *(DWORD*)desc.lpSurface == 0x00123456);
    STEP(IDirectDrawSurface7_Unlock(surface, NULL), DD_OK);

    STEP(IDirectDrawSurface7_QueryInterface(surface, &IID_IDirectDrawSurface, (void**)&first),
         DD_OK);
    memset(&shortDesc, 0, sizeof(shortDesc));
    shortDesc.dwSize = sizeof(shortDesc);
    STEP(IDirectDrawSurface_GetSurfaceDesc(first, &shortDesc), DD_OK);
    CHECK(shortDesc.dwWidth == 4);
    /* The count reaches 0 for this interface alone: the next check still uses the surface through
       its version 7 pointer. */
    CHECK(IDirectDrawSurface_Release(first) == 0);
    CHECK(IDirectDrawSurface7_IsLost(surface) == DD_OK);

    memset(entries, 0, sizeof(entries));
    STEP(IDirectDraw7_CreatePalette(dd7, DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, NULL),
         DD_OK);
    entries[0].peRed = 200;
    STEP(IDirectDrawPalette_SetEntries(palette, 0, 0, 1, entries), DD_OK);
    /* Wiping the local copy first means that the 200 checked below can come only from the palette. */
    entries[0].peRed = 0;
    STEP(IDirectDrawPalette_GetEntries(palette, 0, 0, 1, entries), DD_OK);
    CHECK(entries[0].peRed == 200);

    STEP(IDirectDraw7_CreateClipper(dd7, 0, &clipper, NULL), DD_OK);
    STEP(IDirectDrawClipper_SetHWnd(clipper, 0, window), DD_OK);
    STEP(IDirectDrawClipper_GetHWnd(clipper, &clipWindow), DD_OK);
    CHECK(clipWindow == window);
    STEP(IDirectDrawSurface7_SetClipper(surface, clipper), DD_OK);

    /* The surface goes before the clipper because it holds a reference to it; in the other order
       the clipper's count would not yet be 0. */
    CHECK(IDirectDrawSurface7_Release(surface) == 0);
    CHECK(IDirectDrawClipper_Release(clipper) == 0);
    CHECK(IDirectDrawPalette_Release(palette) == 0);
    CHECK(IDirectDraw7_Release(dd7) == 0);
    CHECK(IDirectDraw_Release(dd1) == 0);
    *result = S_OK;
    return 0;
}
