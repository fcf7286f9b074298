// Mouse and keyboard state kept from the main window's messages, and the rectangle tests.
#ifndef APP_POINTER_H
#define APP_POINTER_H

#include <windows.h>

extern int MouseX, MouseY;  // latest WM_MOUSEMOVE position, 0..65535
extern bool bMouseLeft, bMouseRight;
extern bool bLeftDblClick, bRightDblClick;  // set by double clicks; game code clears them
extern POINT LeftDownPos, LeftUpPos, RightDownPos, RightUpPos;  // (-1, -1): none waiting
extern DWORD LastChar;                                          // wParam of the latest WM_CHAR
extern DWORD LastCharKeyData;                                   // its lParam
extern bool bCharReady;  // set on every WM_CHAR; game code clears it

// Records a WM_CHAR, WM_MOUSEMOVE or mouse button message.
void HandlePointerMessage(UINT message, WPARAM wParam, LPARAM lParam);

// Rectangle tests; all four edges are inclusive. The click tests consume a hit.
bool LeftDownIn(int x, int y, int w, int h);
bool LeftUpIn(int x, int y, int w, int h);
bool RightDownIn(int x, int y, int w, int h);
bool RightUpIn(int x, int y, int w, int h);
bool MouseIn(int x, int y, int w, int h);

#endif
