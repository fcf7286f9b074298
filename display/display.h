// The display: DirectDraw device, surfaces, palette and presentation; surface memory and
// colours; bitmap images; drawing; the screenshot writer and its file helpers. Every frame is drawn on pWorkSurface and
// ShowFrame copies it to the screen.
#ifndef DISPLAY_DISPLAY_H
#define DISPLAY_DISPLAY_H

#include <windows.h>
#include <ddraw.h>

// ---- display state ------------------------------------------------------------------------

extern int ScreenWidth;    // 1024 until WinMain sets the mode's 800
extern int ScreenHeight;   // 768 until WinMain sets the mode's 600
extern WORD ScreenBits;    // 8, 16 or 32 once the display is open
extern int SurfaceMemory;  // off-screen placement: 1 system, 2 video, 3 video then system
// The transparent pixel value of the depth: magenta, RGB(255, 0, 255). 254 at 8 bits (the palette
// index data\palette.bmp gives magenta), 0xF81F at 16 (5-6-5), 0xFF00FF at 32. Every image
// LoadBitmapSurface makes carries it as its source colour key, so draw transparent parts of
// an image in pure magenta and nothing else in that colour.
extern DWORD ColorKey;

extern LPDIRECTDRAW7 pDirectDraw;
extern LPDIRECTDRAWSURFACE7 pPrimary;
extern LPDIRECTDRAWSURFACE7 pBackBuffer;  // belongs to the primary's chain; never used
extern LPDIRECTDRAWSURFACE7 pWorkSurface;
extern LPDIRECTDRAWSURFACE7 pProbeSurface;
extern LPDIRECTDRAWPALETTE pPalette;

const int MaxImageSurfaces = 400;
const int MaxImageFileName = 260;
// Surfaces restored by RestoreSurfaces. LoadBitmapSurface puts each image it loads in a free
// slot with its file name beside it, from which a lost image is reloaded, and holds no
// reference to it: the slot is cleared when the image's last reference goes. A surface game
// code stores in a slot belongs to the table and is released with the display; "" for a
// surface with no file.
extern LPDIRECTDRAWSURFACE7 ImageSurfaces[MaxImageSurfaces];
extern char ImageFileNames[MaxImageSurfaces][MaxImageFileName];
extern int ImageSurfaceCount;  // leading slots in use
extern PALETTEENTRY PaletteEntries[256];

// ---- device, surfaces, palette, presentation ------------------------------------------------

bool InitDirectDraw(HWND hwnd, int bits);
bool CreateMainSurfaces();
LPDIRECTDRAWSURFACE7 CreateOffscreenSurface(int width, int height);
LPDIRECTDRAWPALETTE CreateDirectDrawPalette(LPDIRECTDRAW7 directDraw, const char* fileName);
// Restores lost surfaces: the primary (and then the work surface), the probe, every image.
bool RestoreSurfaces();
void ShowFrame();
void ReleaseDirectDraw();

// ---- surface memory -------------------------------------------------------------------------

// Address of pixel (0, 0) with the surface left locked (the caller unlocks), or null.
void* LockSurface(LPDIRECTDRAWSURFACE7 surface);
bool ClearSurface(LPDIRECTDRAWSURFACE7 surface);
bool GetSurfacePitch(int* pitch, int* height, LPDIRECTDRAWSURFACE7 surface);
// The pixel value of an RGB colour at the current depth (0 before the display opens).
DWORD MakeColor(int red, int green, int blue);
// The pixel value at (x, y) of the work surface; 0 outside it.
DWORD ReadPixel(int x, int y);

// ---- bitmap images ------------------------------------------------------------------------

bool SetSurfaceColorKey(LPDIRECTDRAWSURFACE7 surface);
// A new surface holding the BMP image, keyed with ColorKey; null when it cannot be loaded.
LPDIRECTDRAWSURFACE7 LoadBitmapSurface(const char* fileName);
// Draws the BMP file's image again into a surface of its size; false when it cannot.
bool ReloadBitmapSurface(LPDIRECTDRAWSURFACE7 surface, const char* fileName);

// ---- drawing --------------------------------------------------------------------------------
// Colours are pixel values (MakeColor) except PrintText's COLORREF. The forms without On draw
// on pWorkSurface. Nothing is drawn while bActive is false.

void FillRect(int x, int y, int w, int h, DWORD colour);
void FillRectOn(int x, int y, int w, int h, DWORD colour, LPDIRECTDRAWSURFACE7 target);
void DrawFrame(int x, int y, int w, int h, DWORD colour);
void DrawFrameOn(int x, int y, int w, int h, DWORD colour, LPDIRECTDRAWSURFACE7 target);
void DrawBevel(int x, int y, int w, int h, DWORD first, DWORD second);
void DrawBevelOn(int x, int y, int w, int h, DWORD first, DWORD second,
                 LPDIRECTDRAWSURFACE7 target);
void FillClippedRect(int x, int y, int w, int h, int clipX, int clipY, int clipW, int clipH,
                     DWORD colour);
void FillClippedRectOn(int x, int y, int w, int h, int clipX, int clipY, int clipW, int clipH,
                       DWORD colour, LPDIRECTDRAWSURFACE7 target);
void DrawClippedFrame(int x, int y, int w, int h, int clipX, int clipY, int clipW, int clipH,
                      DWORD colour);
void DrawClippedFrameOn(int x, int y, int w, int h, int clipX, int clipY, int clipW, int clipH,
                        DWORD colour, LPDIRECTDRAWSURFACE7 target);
void DrawImage(int x, int y, int sourceX, int sourceY, int w, int h, LPDIRECTDRAWSURFACE7 source);
void DrawSprite(int x, int y, int sourceX, int sourceY, int w, int h, LPDIRECTDRAWSURFACE7 source);
void DrawSpriteOn(int x, int y, int sourceX, int sourceY, int w, int h, LPDIRECTDRAWSURFACE7 source,
                  LPDIRECTDRAWSURFACE7 target);
void DrawScaled(int x, int y, int sourceX, int sourceY, int sourceW, int sourceH, int destW,
                int destH, LPDIRECTDRAWSURFACE7 source);
void PrintText(int x, int y, int height, COLORREF colour, const char* text);

// ---- screenshot writer and file helpers ------------------------------------------------------

// Writes the rectangle of the surface as a BMP at the display's depth.
bool SaveScreenshot(int x, int y, int w, int h, LPDIRECTDRAWSURFACE7 surface, const char* fileName);
// The width and height fields of a BMP file's header; false when the file cannot be opened.
bool ReadBitmapSize(int* width, int* height, const char* fileName);

HANDLE OpenForRead(const char* fileName);
HANDLE CreateForWrite(const char* fileName);
DWORD GetFileLength(HANDLE file);
DWORD SeekFile(HANDLE file, LONG offset);
DWORD ReadBytes(HANDLE file, void* buffer, DWORD count);
DWORD WriteBytes(HANDLE file, const void* buffer, DWORD count);
DWORD GetFileError();
BOOL CloseFile(HANDLE file);

#endif
