// Pointer and keyboard state. Button messages store the position of the latest WM_MOUSEMOVE,
// not the one they carry themselves.
#include "app/pointer.h"

int MouseX = 0, MouseY = 0;
bool bMouseLeft = false, bMouseRight = false;
bool bLeftDblClick = false, bRightDblClick = false;
POINT LeftDownPos = {-1, -1};
POINT LeftUpPos = {-1, -1};
POINT RightDownPos = {-1, -1};
POINT RightUpPos = {-1, -1};
DWORD LastChar = 0;
DWORD LastCharKeyData = 0;
bool bCharReady = false;

namespace {

POINT MousePos() { return POINT{MouseX, MouseY}; }

bool PointIn(POINT p, int x, int y, int w, int h)
{
    // Sums wrap in 32 bits, as the layer has always formed them.
    const int right = static_cast<int>(static_cast<unsigned>(x) + static_cast<unsigned>(w));
    const int bottom = static_cast<int>(static_cast<unsigned>(y) + static_cast<unsigned>(h));
    return p.x >= x && p.y >= y && p.x <= right && p.y <= bottom;
}

bool ClickIn(POINT& click, int x, int y, int w, int h)
{
    if (!PointIn(click, x, y, w, h)) return false;
    click = POINT{-1, -1};
    return true;
}

}  // namespace

void HandlePointerMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
        LastChar = static_cast<DWORD>(wParam);
        LastCharKeyData = static_cast<DWORD>(lParam);
        bCharReady = true;
        break;
    case WM_MOUSEMOVE:
        MouseX = LOWORD(lParam);
        MouseY = HIWORD(lParam);
        break;
    case WM_LBUTTONDOWN:
        bMouseLeft = true;
        LeftDownPos = MousePos();
        break;
    case WM_LBUTTONUP:
        bMouseLeft = false;
        LeftUpPos = MousePos();
        break;
    case WM_LBUTTONDBLCLK:
        bLeftDblClick = true;
        LeftDownPos = MousePos();
        break;
    case WM_RBUTTONDOWN:
        bMouseRight = true;
        RightDownPos = MousePos();
        break;
    case WM_RBUTTONUP:
        bMouseRight = false;
        RightUpPos = MousePos();
        break;
    case WM_RBUTTONDBLCLK:
        bRightDblClick = true;
        RightDownPos = MousePos();
        break;
    }
}

bool LeftDownIn(int x, int y, int w, int h) { return ClickIn(LeftDownPos, x, y, w, h); }
bool LeftUpIn(int x, int y, int w, int h) { return ClickIn(LeftUpPos, x, y, w, h); }
bool RightDownIn(int x, int y, int w, int h) { return ClickIn(RightDownPos, x, y, w, h); }
bool RightUpIn(int x, int y, int w, int h) { return ClickIn(RightUpPos, x, y, w, h); }
bool MouseIn(int x, int y, int w, int h) { return PointIn(MousePos(), x, y, w, h); }
