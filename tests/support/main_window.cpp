// The main window as WinMain makes it; see main_window.h.
#include "support/main_window.h"

#include "app/shell.h"
#include "display/display.h"

HWND OpenMainWindow()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "game";
    if (!RegisterClassA(&wc)) return nullptr;
    hMainWnd = CreateWindowExA(0, "game", "game", WS_POPUP, 0, 0, ScreenWidth, ScreenHeight,
                               nullptr, nullptr, instance, nullptr);
    if (hMainWnd) ShowWindow(hMainWnd, SW_SHOWNORMAL);
    return hMainWnd;
}
