// The program shell: entry point, main window and its procedure, the main loop, fatal errors.
// A game provides InitScene and RunFrame; WinMain (in the game layer) calls them.
#ifndef APP_SHELL_H
#define APP_SHELL_H

#include <windows.h>

extern HWND hMainWnd;   // the main window; keeps its old value after the window is destroyed
extern bool bActive;    // true while the main window is not minimised; gates all drawing
extern bool bJoystick;  // a joystick was opened at start-up
extern bool bQuit;      // set by game code to end the program after the current frame

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Releases every device, shows "program aborted, error in <name>" and destroys hwnd.
void FatalError(HWND hwnd, const char* name);

// Removes at most one message: true on WM_QUIT, false otherwise (empty queue included).
bool PumpMessage();

// Provided by the game: called once after the display opened, and once per active pass.
void InitScene();
void RunFrame();

#endif
