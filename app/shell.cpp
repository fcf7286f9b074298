// Program entry, the main window and its procedure, the main loop and fatal errors.
#include "app/shell.h"

#include "app/pointer.h"
#include "display/display.h"
#include "input/joystick.h"
#include "sound/sound_bank.h"

#include <cstring>

HWND hMainWnd = nullptr;
bool bActive = false;
bool bJoystick = false;
bool bQuit = false;

namespace {

const UINT_PTR TimerId = 1;
const int IconResource = 101;
const char ClassName[] = "game";
// "Программа прервана\nОшибка в %s" in Windows-1251.
const char FatalFormat[] = "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 \xEF\xF0\xE5\xF0\xE2\xE0\xED\xE0\n"
                           "\xCE\xF8\xE8\xE1\xEA\xE0 \xE2 %s";
const size_t FatalTextSize = 256;
const size_t FatalFixedLength = sizeof(FatalFormat) - 1 - 2;  // without "%s"

bool KeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

}  // namespace

void FatalError(HWND hwnd, const char* name)
{
    ReleaseDirectDraw();
    ReleaseDirectSound();
    ReleaseDirectInput();
    ShowWindow(hwnd, SW_HIDE);

    // A name too long for the 256-byte text is cut so the text and its zero fit.
    char cutName[FatalTextSize - FatalFixedLength];
    std::strncpy(cutName, name, sizeof(cutName) - 1);
    cutName[sizeof(cutName) - 1] = '\0';
    char text[FatalTextSize];
    wsprintfA(text, FatalFormat, cutName);

    MessageBoxA(hwnd, text, "Vantor", MB_OK);
    DestroyWindow(hwnd);
}

bool PumpMessage()
{
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) return true;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return false;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        bActive = false;
        KillTimer(hMainWnd, TimerId);
        ReleaseDirectDraw();
        ReleaseDirectSound();
        ReleaseDirectInput();
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATE: bActive = HIWORD(wParam) == 0; return 0;
    case WM_TIMER: return 0;
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: HandlePointerMessage(message, wParam, lParam); return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int cmdShow)
{
    WNDCLASSA wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IconResource));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = ClassName;
    wc.lpszClassName = ClassName;
    if (!RegisterClassA(&wc)) return 0;

    hMainWnd = CreateWindowExA(0, ClassName, ClassName, WS_POPUP, 0, 0, ScreenWidth, ScreenHeight,
                               nullptr, nullptr, instance, nullptr);
    if (!hMainWnd) return 0;

    ShowWindow(hMainWnd, cmdShow);
    UpdateWindow(hMainWnd);
    ShowCursor(FALSE);
    SetTimer(hMainWnd, TimerId, 1000, nullptr);

    if (InitDirectInput(hMainWnd)) bJoystick = true;
    if (!InitDirectSound(hMainWnd)) {
        FatalError(hMainWnd, "InitDirectSound");
        return 0;
    }
    ScreenWidth = 800;
    ScreenHeight = 600;
    ScreenBits = 16;
    if (!InitDirectDraw(hMainWnd, ScreenBits)) {
        FatalError(hMainWnd, "InitDirectDraw");
        return 0;
    }
    InitScene();

    for (;;) {
        if (PumpMessage()) return 0;
        if (!bActive) continue;
        if (!RestoreSurfaces()) return 0;
        RunFrame();
        if (KeyDown(VK_ESCAPE) || bQuit) DestroyWindow(hMainWnd);
        if (KeyDown(VK_F12) && pWorkSurface)
            SaveScreenshot(0, 0, ScreenWidth, ScreenHeight, pWorkSurface, "screen.bmp");
    }
}
