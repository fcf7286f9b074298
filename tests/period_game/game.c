/* A small DirectDraw game written the way it was done in 1999: a window and a PeekMessage
 * loop by hand, DirectDraw made through CoCreateInstance, sprites in a DIB section copied with
 * BitBlt, shapes and text through GDI on the back buffer's DC. It runs three scenes: 800x600
 * at 16 bits and 320x200 at 8 bits with a palette, each full screen with a flip chain of two
 * back buffers, then a 320x240 window on the desktop whose primary surface is clipped to it.
 * Every frame is a pure function of its number.
 *
 * Command line: FRAMES FOLDER [SHOT...]: runs FRAMES frames (a third in each scene) and after
 * presenting each frame numbered in SHOT writes what the front buffer shows of the game to
 * FOLDER/frame-N.bmp. Every call's result is checked; a failure is written to standard error
 * and the game goes on without that step. Exit code 0 after the last frame. */
#define INITGUID
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <objbase.h>
#include <ddraw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_SHOTS 32
#define SPRITE 32
#define TRAIL 4

static LPDIRECTDRAW7 dd;
static LPDIRECTDRAWSURFACE7 front, back;
static LPDIRECTDRAWPALETTE palette;
static LPDIRECTDRAWCLIPPER clipper;
static HWND gameWindow, cover;
static DWORD masks[3];
static int windowed;
static HDC spriteDC;
static HBITMAP sprite, oldSprite;
static int width, height, depth;
static PALETTEENTRY entries[256];

static void fail(const char* what, HRESULT hr)
{
    fprintf(stderr, "period_game: %s failed (0x%08X)\n", what, (unsigned)hr);
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_SETCURSOR) {
        SetCursor(NULL);
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

/* The palette of the 8-bit scene: 256 distinct colours, so that a colour given by value
 * names exactly one entry. */
static void MakePalette(void)
{
    int i;
    for (i = 0; i < 256; i++) {
        entries[i].peRed = (BYTE)((i & 7) * 36);
        entries[i].peGreen = (BYTE)(((i >> 3) & 7) * 36);
        entries[i].peBlue = (BYTE)((i >> 6) * 85);
        entries[i].peFlags = 0;
    }
}

/* The sprite: a ringed ball on a magenta ground, drawn into a DIB section of the scene's depth
 * (24 bits for the 16-bit scene, 8 bits with the palette as its colour table otherwise). */
static void MakeSprite(void)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info;
    void* bits = NULL;
    int x, y, i;
    memset(&info, 0, sizeof info);
    info.header.biSize = sizeof info.header;
    info.header.biWidth = SPRITE;
    info.header.biHeight = -SPRITE;
    info.header.biPlanes = 1;
    info.header.biBitCount = (WORD)(depth == 8 ? 8 : 24);
    info.header.biCompression = BI_RGB;
    for (i = 0; i < 256; i++) {
        info.colours[i].rgbRed = entries[i].peRed;
        info.colours[i].rgbGreen = entries[i].peGreen;
        info.colours[i].rgbBlue = entries[i].peBlue;
    }
    if (depth == 8) info.header.biClrUsed = 256;
    spriteDC = CreateCompatibleDC(NULL);
    sprite = CreateDIBSection(spriteDC, (BITMAPINFO*)&info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!spriteDC || !sprite || !bits) {
        fail("CreateDIBSection", 0);
        return;
    }
    for (y = 0; y < SPRITE; y++) {
        for (x = 0; x < SPRITE; x++) {
            int dx = x - SPRITE / 2, dy = y - SPRITE / 2, r = dx * dx + dy * dy;
            int ring = r < 64 ? 0 : r < 144 ? 1 : r < 256 ? 2 : 3;
            if (depth == 8) {
                static const BYTE index[4] = {0x3F, 0x1F, 0x07, 0xC7}; /* yellow .. magenta */
                ((BYTE*)bits)[y * ((SPRITE + 3) & ~3) + x] = index[ring];
            } else {
                static const BYTE rgb[4][3] = {
                    {0xFF, 0xFF, 0x00}, {0xFF, 0x80, 0x00}, {0xC0, 0x00, 0x00}, {0xFF, 0x00, 0xFF}};
                BYTE* p = (BYTE*)bits + y * ((SPRITE * 3 + 3) & ~3) + x * 3;
                p[0] = rgb[ring][2];
                p[1] = rgb[ring][1];
                p[2] = rgb[ring][0];
            }
        }
    }
    oldSprite = (HBITMAP)SelectObject(spriteDC, sprite);
}

static void FreeSprite(void)
{
    if (spriteDC) {
        if (oldSprite) SelectObject(spriteDC, oldSprite);
        DeleteDC(spriteDC);
    }
    if (sprite) DeleteObject(sprite);
    spriteDC = NULL;
    sprite = oldSprite = NULL;
}

static void FreeSurfaces(void)
{
    FreeSprite();
    if (back) IDirectDrawSurface7_Release(back);
    if (front) IDirectDrawSurface7_Release(front);
    if (palette) IDirectDrawPalette_Release(palette);
    if (clipper) IDirectDrawClipper_Release(clipper);
    back = front = NULL;
    palette = NULL;
    clipper = NULL;
}

/* Fills a whole surface with pixel value 0. */
static void Clear(LPDIRECTDRAWSURFACE7 surface)
{
    DDBLTFX fx;
    HRESULT hr;
    memset(&fx, 0, sizeof fx);
    fx.dwSize = sizeof fx;
    hr = IDirectDrawSurface7_Blt(surface, NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    if (FAILED(hr)) fail("Blt", hr);
}

/* Clears the three buffers of the chain: the trail (see DrawFrame) keeps what each buffer
 * held before. */
static void ClearChain(void)
{
    DDSCAPS2 caps;
    LPDIRECTDRAWSURFACE7 third = NULL;
    HRESULT hr;
    memset(&caps, 0, sizeof caps);
    caps.dwCaps = DDSCAPS_FLIP;
    Clear(front);
    Clear(back);
    hr = IDirectDrawSurface7_GetAttachedSurface(back, &caps, &third);
    if (FAILED(hr)) {
        fail("GetAttachedSurface", hr);
        return;
    }
    Clear(third);
    IDirectDrawSurface7_Release(third);
}

/* Sets a mode and makes its flip chain (a primary and two back buffers). */
static int StartScene(int w, int h, int bits)
{
    DDSURFACEDESC2 desc;
    DDSCAPS2 caps;
    HRESULT hr;
    FreeSurfaces();
    width = w;
    height = h;
    depth = bits;
    hr = IDirectDraw7_SetDisplayMode(dd, (DWORD)w, (DWORD)h, (DWORD)bits, 0, 0);
    if (FAILED(hr)) {
        fail("SetDisplayMode", hr);
        return 0;
    }
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 2;
    hr = IDirectDraw7_CreateSurface(dd, &desc, &front, NULL);
    if (FAILED(hr)) {
        fail("CreateSurface", hr);
        return 0;
    }
    memset(&caps, 0, sizeof caps);
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    hr = IDirectDrawSurface7_GetAttachedSurface(front, &caps, &back);
    if (FAILED(hr)) {
        fail("GetAttachedSurface", hr);
        return 0;
    }
    masks[0] = 0xF800;
    masks[1] = 0x07E0;
    masks[2] = 0x001F;
    ClearChain();
    if (bits == 8) {
        hr = IDirectDraw7_CreatePalette(dd, DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette,
                                        NULL);
        if (FAILED(hr))
            fail("CreatePalette", hr);
        else if (FAILED(hr = IDirectDrawSurface7_SetPalette(front, palette)))
            fail("SetPalette", hr);
    }
    MakeSprite();
    return 1;
}

/* The windowed scene: the game's window at 320x240 on the desktop with an owned window over
 * its bottom right corner, a primary surface clipped to the game's window and a back buffer
 * in system memory copied onto it each frame. */
static int StartWindowed(void)
{
    DDSURFACEDESC2 desc;
    DDPIXELFORMAT format;
    HRESULT hr;
    FreeSurfaces();
    hr = IDirectDraw7_RestoreDisplayMode(dd);
    if (FAILED(hr)) fail("RestoreDisplayMode", hr);
    hr = IDirectDraw7_SetCooperativeLevel(dd, gameWindow, DDSCL_NORMAL);
    if (FAILED(hr)) fail("SetCooperativeLevel", hr);
    windowed = 1;
    width = 320;
    height = 240;
    SetWindowPos(gameWindow, HWND_TOP, 40, 40, width, height, SWP_SHOWWINDOW);
    cover = CreateWindowExA(0, "PeriodGame", "cover", WS_POPUP | WS_VISIBLE, 40 + 260, 40 + 180,
                            120, 120, gameWindow, NULL, GetModuleHandleA(NULL), NULL);
    if (!cover) fail("CreateWindowEx", 0);
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    hr = IDirectDraw7_CreateSurface(dd, &desc, &front, NULL);
    if (FAILED(hr)) {
        fail("CreateSurface", hr);
        return 0;
    }
    hr = IDirectDraw7_CreateClipper(dd, 0, &clipper, NULL);
    if (FAILED(hr))
        fail("CreateClipper", hr);
    else if (FAILED(hr = IDirectDrawClipper_SetHWnd(clipper, 0, gameWindow)))
        fail("SetHWnd", hr);
    else if (FAILED(hr = IDirectDrawSurface7_SetClipper(front, clipper)))
        fail("SetClipper", hr);
    memset(&format, 0, sizeof format);
    format.dwSize = sizeof format;
    hr = IDirectDrawSurface7_GetPixelFormat(front, &format);
    if (FAILED(hr)) {
        fail("GetPixelFormat", hr);
        return 0;
    }
    depth = (int)format.dwRGBBitCount;
    masks[0] = format.dwRBitMask;
    masks[1] = format.dwGBitMask;
    masks[2] = format.dwBBitMask;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = (DWORD)width;
    desc.dwHeight = (DWORD)height;
    hr = IDirectDraw7_CreateSurface(dd, &desc, &back, NULL);
    if (FAILED(hr)) {
        fail("CreateSurface", hr);
        return 0;
    }
    Clear(back);
    MakeSprite();
    return 1;
}

/* The game window's client area in screen coordinates. */
static void ClientArea(RECT* area)
{
    POINT corner = {0, 0};
    GetClientRect(gameWindow, area);
    ClientToScreen(gameWindow, &corner);
    area->left += corner.x;
    area->right += corner.x;
    area->top += corner.y;
    area->bottom += corner.y;
}

/* A colour fill of a rectangle of the back buffer; colour is a pixel value. */
static void Fill(int x, int y, int w, int h, DWORD colour)
{
    DDBLTFX fx;
    RECT r;
    HRESULT hr;
    memset(&fx, 0, sizeof fx);
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    SetRect(&r, x, y, x + w, y + h);
    hr = IDirectDrawSurface7_Blt(back, &r, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    if (FAILED(hr)) fail("Blt", hr);
}

/* The pixel value of (r, g, b) in the scene's RGB format. */
static DWORD Pixel(int r, int g, int b)
{
    int value[3], i;
    DWORD pixel = 0;
    value[0] = r;
    value[1] = g;
    value[2] = b;
    for (i = 0; i < 3; i++) {
        DWORD mask = masks[i];
        int shift = 0, bits = 0;
        if (!mask) continue;
        while (!(mask >> shift & 1)) shift++;
        while (mask >> (shift + bits) & 1) bits++;
        pixel |= (DWORD)(bits >= 8 ? value[i] << (bits - 8) : value[i] >> (8 - bits)) << shift;
    }
    return pixel;
}

/* Index of the palette entry nearest (r, g, b) in the palette made by MakePalette. */
static DWORD Index8(int r, int g, int b)
{
    return (DWORD)(((r + 18) / 36) | (((g + 18) / 36) << 3) | (((b + 42) / 85) << 6));
}

static COLORREF PaletteColour(DWORD index)
{
    return RGB(entries[index].peRed, entries[index].peGreen, entries[index].peBlue);
}

/* Draws frame n of the scene into the back buffer. */
static void DrawFrame(int n)
{
    int big = depth != 8;
    int i, x, y;
    HDC dc;
    HRESULT hr;
    char text[64];

    /* Ground and a band of stripes that scrolls. The bottom band is the trail: never cleared,
     * it gets one mark a frame, so each buffer shows the marks of the frames drawn into it
     * (every third frame, in a chain of three). */
    Fill(0, 0, width, height - TRAIL, big ? Pixel(0, 0, 64 + (n % 32) * 4) : Index8(0, 0, 85));
    Fill((n * TRAIL) % width, height - TRAIL, TRAIL, TRAIL,
         big ? Pixel(255, 255, (n * 8) & 255) : (DWORD)(n & 255));
    for (i = 0; i < 8; i++) {
        x = (i * width / 8 + n * 3) % width;
        Fill(x, height - height / 6, width - x < width / 16 ? width - x : width / 16, height / 12,
             big ? Pixel(32 * i, 255 - 32 * i, 128) : (DWORD)(8 + i * 9));
    }

    /* Shapes and text through GDI on the back buffer's DC. */
    hr = IDirectDrawSurface7_GetDC(back, &dc);
    if (FAILED(hr)) {
        fail("GetDC", hr);
    } else {
        COLORREF pen = big ? RGB(255, 255, 255) : PaletteColour(Index8(255, 255, 255));
        COLORREF fill = big ? RGB(0, 160, 0) : PaletteColour(Index8(0, 144, 0));
        COLORREF ball = big ? RGB(255, 0, 0) : PaletteColour(Index8(255, 0, 0));
        HPEN penObject = CreatePen(PS_SOLID, 1, pen);
        HBRUSH brush = CreateSolidBrush(fill);
        HBRUSH ballBrush = CreateSolidBrush(ball);
        HFONT font = CreateFontA(big ? 20 : 12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 VARIABLE_PITCH, "Arial Cyr");
        HGDIOBJ oldPen = SelectObject(dc, penObject);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldFont = SelectObject(dc, font);
        x = (n * 7) % (width - 100);
        y = height / 4;
        Rectangle(dc, x, y, x + (big ? 120 : 48), y + (big ? 80 : 32));
        SelectObject(dc, ballBrush);
        x = width - 1 - (n * 5) % (width - 60) - (big ? 60 : 24);
        Ellipse(dc, x, y + (big ? 120 : 48), x + (big ? 60 : 24), y + (big ? 180 : 72));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, pen);
        sprintf(text, "SCORE %05d", n * 10);
        TextOutA(dc, big ? 20 : 8, big ? 10 : 4, text, (int)strlen(text));
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, fill);
        sprintf(text, "LEVEL %d", 1 + n / 10);
        TextOutA(dc, width / 2, big ? 10 : 4, text, (int)strlen(text));

        /* Sprites from the DIB section. */
        if (spriteDC) {
            for (i = 0; i < 4; i++) {
                x = (i * (width / 4) + n * (i + 1) * 2) % (width - SPRITE);
                y = height / 2 + (i % 2) * (big ? 60 : 20);
                if (!BitBlt(dc, x, y, SPRITE, SPRITE, spriteDC, 0, 0, SRCCOPY)) fail("BitBlt", 0);
            }
        }
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(font);
        DeleteObject(ballBrush);
        DeleteObject(brush);
        DeleteObject(penObject);
        IDirectDrawSurface7_ReleaseDC(back, dc);
    }
}

static void WriteLittle(FILE* f, unsigned long value, int bytes)
{
    while (bytes--) {
        fputc((int)(value & 0xFF), f);
        value >>= 8;
    }
}

/* Writes the front buffer as a BMP: 16 bits with its masks (BI_BITFIELDS), or 8 bits with the
 * palette the primary shows. */
static void Shot(const char* folder, int n, RECT* area)
{
    DDSURFACEDESC2 desc;
    char name[MAX_PATH];
    FILE* f;
    HRESULT hr;
    int bpp, row, y, colours, headerSize;
    PALETTEENTRY shown[256];
    memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    hr = IDirectDrawSurface7_Lock(front, area, &desc, DDLOCK_WAIT | DDLOCK_READONLY, NULL);
    if (FAILED(hr)) {
        fail("Lock", hr);
        return;
    }
    if (area) {
        desc.dwWidth = (DWORD)(area->right - area->left);
        desc.dwHeight = (DWORD)(area->bottom - area->top);
    }
    bpp = (int)desc.ddpfPixelFormat.dwRGBBitCount;
    row = ((int)desc.dwWidth * bpp / 8 + 3) & ~3;
    colours = bpp == 8 ? 256 : 3;
    headerSize = 14 + 40 + colours * 4;
    memset(shown, 0, sizeof shown);
    if (bpp == 8 && (!palette || FAILED(IDirectDrawPalette_GetEntries(palette, 0, 0, 256, shown))))
        fail("GetEntries", 0);
    sprintf(name, "%s/frame-%d.bmp", folder, n);
    f = fopen(name, "wb");
    if (!f) {
        fprintf(stderr, "period_game: cannot write %s\n", name);
    } else {
        fputc('B', f);
        fputc('M', f);
        WriteLittle(f, (unsigned long)(headerSize + row * (int)desc.dwHeight), 4);
        WriteLittle(f, 0, 4);
        WriteLittle(f, (unsigned long)headerSize, 4);
        WriteLittle(f, 40, 4);
        WriteLittle(f, desc.dwWidth, 4);
        WriteLittle(f, desc.dwHeight, 4);
        WriteLittle(f, 1, 2);
        WriteLittle(f, (unsigned long)bpp, 2);
        WriteLittle(f, bpp == 8 ? BI_RGB : BI_BITFIELDS, 4);
        WriteLittle(f, (unsigned long)(row * (int)desc.dwHeight), 4);
        WriteLittle(f, 2835, 4);
        WriteLittle(f, 2835, 4);
        WriteLittle(f, bpp == 8 ? 256 : 0, 4);
        WriteLittle(f, 0, 4);
        if (bpp == 8) {
            for (y = 0; y < 256; y++) {
                fputc(shown[y].peBlue, f);
                fputc(shown[y].peGreen, f);
                fputc(shown[y].peRed, f);
                fputc(0, f);
            }
        } else {
            WriteLittle(f, desc.ddpfPixelFormat.dwRBitMask, 4);
            WriteLittle(f, desc.ddpfPixelFormat.dwGBitMask, 4);
            WriteLittle(f, desc.ddpfPixelFormat.dwBBitMask, 4);
        }
        for (y = (int)desc.dwHeight - 1; y >= 0; y--) {
            static const char pad[4] = {0, 0, 0, 0};
            int bytes = (int)desc.dwWidth * bpp / 8;
            fwrite((const char*)desc.lpSurface + y * desc.lPitch, 1, (size_t)bytes, f);
            fwrite(pad, 1, (size_t)(row - bytes), f);
        }
        fclose(f);
    }
    IDirectDrawSurface7_Unlock(front, area);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    WNDCLASSA wc;
    HWND window;
    MSG msg;
    HRESULT hr;
    int frames = 0, shots[MAX_SHOTS], shotCount = 0, n = 0, i, ready = 0, com;
    char folder[MAX_PATH] = ".";
    char* token;
    char line[1024];
    (void)previous;
    (void)show;

    strncpy(line, commandLine ? commandLine : "", sizeof line - 1);
    line[sizeof line - 1] = 0;
    token = strtok(line, " ");
    if (token) frames = atoi(token);
    token = strtok(NULL, " ");
    if (token) {
        strncpy(folder, token, sizeof folder - 1);
        folder[sizeof folder - 1] = 0;
    }
    while ((token = strtok(NULL, " ")) != NULL && shotCount < MAX_SHOTS)
        shots[shotCount++] = atoi(token);
    if (frames <= 0) {
        fprintf(stderr, "usage: period_game FRAMES FOLDER [SHOT...]\n");
        return 2;
    }

    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "PeriodGame";
    if (!RegisterClassA(&wc)) {
        fail("RegisterClass", 0);
        return 1;
    }
    window = gameWindow = CreateWindowExA(
        0, "PeriodGame", "game", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
        GetSystemMetrics(SM_CYSCREEN), NULL, NULL, instance, NULL);
    if (!window) {
        fail("CreateWindowEx", 0);
        return 1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    /* DirectDraw through COM, with DirectDrawCreateEx where that fails. */
    com = SUCCEEDED(hr = CoInitialize(NULL));
    if (!com) fail("CoInitialize", hr);
    hr = CoCreateInstance(&CLSID_DirectDraw, NULL, CLSCTX_ALL, &IID_IDirectDraw7, (LPVOID*)&dd);
    if (FAILED(hr)) {
        fail("CoCreateInstance", hr);
        dd = NULL;
    } else if (FAILED(hr = IDirectDraw7_Initialize(dd, NULL))) {
        fail("IDirectDraw7::Initialize", hr);
        IDirectDraw7_Release(dd);
        dd = NULL;
    }
    if (!dd && FAILED(hr = DirectDrawCreateEx(NULL, (LPVOID*)&dd, &IID_IDirectDraw7, NULL))) {
        fail("DirectDrawCreateEx", hr);
        return 1;
    }
    hr = IDirectDraw7_SetCooperativeLevel(dd, window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    if (FAILED(hr)) fail("SetCooperativeLevel", hr);
    MakePalette();

    while (n < frames) {
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        if (n == 0) ready = StartScene(800, 600, 16);
        if (n == frames / 3 && n > 0) ready = StartScene(320, 200, 8);
        if (n == frames * 2 / 3 && n > frames / 3) ready = StartWindowed();
        if (ready) {
            RECT area;
            DrawFrame(n);
            if (windowed) {
                ClientArea(&area);
                hr = IDirectDrawSurface7_Blt(front, &area, back, NULL, DDBLT_WAIT, NULL);
                if (FAILED(hr)) fail("Blt", hr);
            } else if (FAILED(hr = IDirectDrawSurface7_Flip(front, NULL, DDFLIP_WAIT))) {
                fail("Flip", hr);
            }
            for (i = 0; i < shotCount; i++)
                if (shots[i] == n) Shot(folder, n, windowed ? &area : NULL);
        }
        n++;
    }

    FreeSurfaces();
    IDirectDraw7_RestoreDisplayMode(dd);
    IDirectDraw7_SetCooperativeLevel(dd, window, DDSCL_NORMAL);
    IDirectDraw7_Release(dd);
    if (com) CoUninitialize();
    if (cover) DestroyWindow(cover);
    DestroyWindow(window);
    return 0;
}
