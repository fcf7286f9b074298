// Drawing primitives: fills, frames, bevels, clipped fills and frames, opaque, colour-keyed and
// stretched copies, and text. Each is one or a few DirectDraw blits (text goes through GDI);
// nothing draws while the window is inactive, and DirectDraw refuses any rectangle that
// reaches past its surface.
#include "display/display.h"

#include "app/shell.h"

#include <cstring>

namespace {

// No target (the display is closed): nothing to draw on.
void Fill(LPDIRECTDRAWSURFACE7 target, LONG left, LONG top, LONG right, LONG bottom, DWORD colour)
{
    if (!target) return;
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = colour;
    RECT rect = {left, top, right, bottom};
    target->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// Bottom row and right column in the second colour, then top row and left column in the first.
void Outline(int x, int y, int w, int h, DWORD first, DWORD second, LPDIRECTDRAWSURFACE7 target)
{
    Fill(target, x, y + h - 1, x + w, y + h, second);
    Fill(target, x + w - 1, y, x + w, y + h, second);
    Fill(target, x, y, x + w, y + 1, first);
    Fill(target, x, y, x + 1, y + h, first);
}

void ClippedFill(int x, int y, int w, int h, int cx, int cy, int cw, int ch, DWORD colour,
                 LPDIRECTDRAWSURFACE7 target)
{
    if (x < cx) {
        w -= cx - x;
        x = cx;
        if (w > cw) w = cw;
    }
    if (y < cy) {
        h -= cy - y;
        y = cy;
        if (h > ch) h = ch;
    }
    if (x + w > cx + cw) w = cx + cw - x;
    if (y + h > cy + ch) h = cy + ch - y;
    Fill(target, x, y, x + w, y + h, colour);
}

// The edges of the outline inside the clip rectangle, each cut to it, drawn by `fill`.
template <typename FillFn>
void ClippedFrame(int x, int y, int w, int h, int cx, int cy, int cw, int ch, FillFn fill)
{
    const bool top = cy <= y && y < cy + ch;
    const bool bottom = cy <= y + h - 1 && y + h - 1 < cy + ch;
    const bool left = cx <= x && x < cx + cw;
    const bool right = cx <= x + w - 1 && x + w - 1 < cx + cw;

    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (x < cx) {
        w -= cx - x;
        x = cx;
    }
    if (x + w > cx + cw) w = cx + cw - x;
    if (y < cy) {
        h -= cy - y;
        y = cy;
    }
    if (y + h > cy + ch) h = cy + ch - y;

    if (top) fill(x, y, w, 1);
    if (bottom) fill(x, y + h - 1, w, 1);
    if (left) fill(x, y, 1, h);
    if (right) fill(x + w - 1, y, 1, h);
}

// A source or destination span [from, from + length) of a stretched copy cut to [0, limit);
// the other side's span is cut by the same fraction, widened to whole pixels.
struct Span {
    int destFrom, destLength, sourceFrom, sourceLength;
};

bool CutSpan(Span& s, int limit)
{
    const long long destEnd = static_cast<long long>(s.destFrom) + s.destLength;
    const long long from = s.destFrom < 0 ? 0 : s.destFrom;
    const long long to = destEnd > limit ? limit : destEnd;
    if (s.destLength <= 0 || s.sourceLength <= 0 || from >= to) return false;
    const long long cutBefore = from - s.destFrom, keep = to - from;
    const long long srcStart = cutBefore * s.sourceLength / s.destLength;
    const long long srcEnd =
        ((cutBefore + keep) * s.sourceLength + s.destLength - 1) / s.destLength;
    s.destFrom = static_cast<int>(from);
    s.destLength = static_cast<int>(keep);
    s.sourceFrom += static_cast<int>(srcStart);
    s.sourceLength = static_cast<int>(srcEnd - srcStart);
    return true;
}

}  // namespace

void FillRect(int x, int y, int w, int h, DWORD colour)
{
    if (!bActive) return;
    Fill(pWorkSurface, x, y, x + w, y + h, colour);
}

void FillRectOn(int x, int y, int w, int h, DWORD colour, LPDIRECTDRAWSURFACE7 target)
{
    if (!bActive) return;
    Fill(target, x, y, x + w, y + h, colour);
}

void DrawFrame(int x, int y, int w, int h, DWORD colour)
{
    if (!bActive) return;
    Outline(x, y, w, h, colour, colour, pWorkSurface);
}

void DrawFrameOn(int x, int y, int w, int h, DWORD colour, LPDIRECTDRAWSURFACE7 target)
{
    if (!bActive) return;
    Outline(x, y, w, h, colour, colour, target);
}

void DrawBevel(int x, int y, int w, int h, DWORD first, DWORD second)
{
    if (!bActive) return;
    Outline(x, y, w, h, first, second, pWorkSurface);
}

void DrawBevelOn(int x, int y, int w, int h, DWORD first, DWORD second, LPDIRECTDRAWSURFACE7 target)
{
    if (!bActive) return;
    Outline(x, y, w, h, first, second, target);
}

void FillClippedRect(int x, int y, int w, int h, int cx, int cy, int cw, int ch, DWORD colour)
{
    if (!bActive) return;
    ClippedFill(x, y, w, h, cx, cy, cw, ch, colour, pWorkSurface);
}

void FillClippedRectOn(int x, int y, int w, int h, int cx, int cy, int cw, int ch, DWORD colour,
                       LPDIRECTDRAWSURFACE7 target)
{
    if (!bActive) return;
    ClippedFill(x, y, w, h, cx, cy, cw, ch, colour, target);
}

void DrawClippedFrame(int x, int y, int w, int h, int cx, int cy, int cw, int ch, DWORD colour)
{
    ClippedFrame(x, y, w, h, cx, cy, cw, ch,
                 [colour](int fx, int fy, int fw, int fh) { FillRect(fx, fy, fw, fh, colour); });
}

void DrawClippedFrameOn(int x, int y, int w, int h, int cx, int cy, int cw, int ch, DWORD colour,
                        LPDIRECTDRAWSURFACE7 target)
{
    ClippedFrame(x, y, w, h, cx, cy, cw, ch, [colour, target](int fx, int fy, int fw, int fh) {
        FillRectOn(fx, fy, fw, fh, colour, target);
    });
}

void DrawImage(int x, int y, int sourceX, int sourceY, int w, int h, LPDIRECTDRAWSURFACE7 source)
{
    if (!bActive || !pWorkSurface) return;
    RECT rect = {sourceX, sourceY, sourceX + w, sourceY + h};
    pWorkSurface->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), source, &rect,
                          DDBLTFAST_WAIT);
}

void DrawSpriteOn(int x, int y, int sourceX, int sourceY, int w, int h, LPDIRECTDRAWSURFACE7 source,
                  LPDIRECTDRAWSURFACE7 target)
{
    if (!bActive || !target) return;
    if (x + w < 0 || x > ScreenWidth || y + h < 0 || y > ScreenHeight) return;
    if (x < 0) {
        sourceX -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        sourceY -= y;
        h += y;
        y = 0;
    }
    if (x + w > ScreenWidth) w = ScreenWidth - x;
    if (y + h > ScreenHeight) h = ScreenHeight - y;
    RECT rect;
    SetRect(&rect, sourceX, sourceY, sourceX + w, sourceY + h);
    target->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), source, &rect,
                    DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

void DrawSprite(int x, int y, int sourceX, int sourceY, int w, int h, LPDIRECTDRAWSURFACE7 source)
{
    DrawSpriteOn(x, y, sourceX, sourceY, w, h, source, pWorkSurface);
}

void DrawScaled(int x, int y, int sourceX, int sourceY, int sourceW, int sourceH, int destW,
                int destH, LPDIRECTDRAWSURFACE7 source)
{
    if (!bActive || !pWorkSurface) return;
    // A copy whose destination may reach past the work surface is cut to it; the source is
    // cut by the same fraction, so the scale is kept to within one source pixel.
    if (x < 0 || y < 0 || static_cast<long long>(x) + destW > ScreenWidth ||
        static_cast<long long>(y) + destH > ScreenHeight) {
        Span across = {x, destW, sourceX, sourceW};
        Span down = {y, destH, sourceY, sourceH};
        if (!CutSpan(across, ScreenWidth) || !CutSpan(down, ScreenHeight)) return;
        x = across.destFrom, destW = across.destLength, sourceX = across.sourceFrom,
        sourceW = across.sourceLength;
        y = down.destFrom, destH = down.destLength, sourceY = down.sourceFrom,
        sourceH = down.sourceLength;
    }
    RECT dest, from;
    SetRect(&dest, x, y, x + destW, y + destH);
    SetRect(&from, sourceX, sourceY, sourceX + sourceW, sourceY + sourceH);
    pWorkSurface->Blt(&dest, source, &from, DDBLT_WAIT, nullptr);
}

void PrintText(int x, int y, int height, COLORREF colour, const char* text)
{
    if (!bActive || !pWorkSurface) return;
    HDC dc;
    if (pWorkSurface->GetDC(&dc) != DD_OK) return;
    HFONT font =
        CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, "Arial Cyr");
    SelectObject(dc, font);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    pWorkSurface->ReleaseDC(dc);
    DeleteObject(font);
}
