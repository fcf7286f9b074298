// The main window as WinMain makes it, for test programs, benchmarks and fuzz targets that
// drive the layer without WinMain's loop.
#ifndef TESTS_SUPPORT_MAIN_WINDOW_H
#define TESTS_SUPPORT_MAIN_WINDOW_H

#include <windows.h>

// Registers the "game" class with WindowProc, creates the popup window of ScreenWidth by
// ScreenHeight into hMainWnd and shows it, which activates it. Null when a step fails.
HWND OpenMainWindow();

#endif
