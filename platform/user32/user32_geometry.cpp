// Window rectangles and the screen: client and window rectangles in screen coordinates,
// SetWindowPos with its WM_MOVE and WM_SIZE, conversions between client and screen points,
// and the system metrics a game asks for.
#include "sdl/video_glue.h"
#include "user32/user32_internal.h"

namespace {

// Screen coordinates; a child (no frame of its own) lies where it was placed in its parent's
// client area.
bool Frame(HWND hwnd, RECT* client, RECT* frame)
{
    const platform_user32::Window* window = platform_user32::FindWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    RECT parentClient, parentFrame;
    if (window->parent && Frame(window->parent, &parentClient, &parentFrame)) {
        const RECT& r = window->placed;
        *client = *frame = RECT{parentClient.left + r.left, parentClient.top + r.top,
                                parentClient.left + r.right, parentClient.top + r.bottom};
        return true;
    }
    if (!platform_sdl::video::WindowFrame(hwnd, client, frame)) *client = *frame = RECT{0, 0, 0, 0};
    return true;
}

}  // namespace

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect)
{
    RECT client, frame;
    if (!rect || !Frame(hwnd, &client, &frame)) return FALSE;
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect)
{
    RECT client, frame;
    if (!rect || !Frame(hwnd, &client, &frame)) return FALSE;
    *rect = frame;
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, POINT* point)
{
    RECT client, frame;
    if (!point || !Frame(hwnd, &client, &frame)) return FALSE;
    point->x += client.left;
    point->y += client.top;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, POINT* point)
{
    RECT client, frame;
    if (!point || !Frame(hwnd, &client, &frame)) return FALSE;
    point->x -= client.left;
    point->y -= client.top;
    return TRUE;
}

// Position and size are the window's frame, as on Windows; the Z order is the platform's own
// (what the program's windows cover of each other), not the window manager's. A window showing
// a full-screen display mode keeps covering the screen.
BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height,
                         UINT flags)
{
    RECT client, frame;
    if (!Frame(hwnd, &client, &frame)) return FALSE;
    if (!(flags & SWP_NOZORDER)) platform_user32::PlaceInZOrder(hwnd, insertAfter);
    POINT position{x + (client.left - frame.left), y + (client.top - frame.top)};
    SIZE size{width - ((frame.right - frame.left) - (client.right - client.left)),
              height - ((frame.bottom - frame.top) - (client.bottom - client.top))};
    bool move = !(flags & SWP_NOMOVE) && (position.x != client.left || position.y != client.top);
    bool resize = !(flags & SWP_NOSIZE) &&
                  (size.cx != client.right - client.left || size.cy != client.bottom - client.top);
    if (platform_user32::Window* window = platform_user32::FindWindow(hwnd); window->parent) {
        // A child's position is in its parent's client coordinates.
        RECT& r = window->placed;
        move = !(flags & SWP_NOMOVE) && (x != r.left || y != r.top);
        if (move) r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
        if (resize) r.right = r.left + size.cx, r.bottom = r.top + size.cy;
    } else {
        platform_sdl::video::MoveSdlWindow(hwnd, move ? &position : nullptr,
                                           resize ? &size : nullptr);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if ((move || resize) && Frame(hwnd, &client, &frame)) {
        POINT origin{0, 0};  // a child's in its parent's client coordinates
        ClientToScreen(hwnd, &origin);
        if (HWND parent = platform_user32::FindWindow(hwnd)->parent)
            ScreenToClient(parent, &origin);
        if (move) SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
        if (resize)
            SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
                         MAKELPARAM(client.right - client.left, client.bottom - client.top));
    }
    return TRUE;
}

int WINAPI GetSystemMetrics(int index)
{
    int width = 0, height = 0;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN: platform_sdl::video::ScreenSize(&width, &height); return width;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
    case SM_CYVIRTUALSCREEN: platform_sdl::video::ScreenSize(&width, &height); return height;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
    case SM_SWAPBUTTON: return 0;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CMONITORS: return platform_sdl::video::DisplayCount();
    default: return 0;
    }
}
