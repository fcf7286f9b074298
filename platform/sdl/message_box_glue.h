// The SDL glue's message boxes (message_box_sdl.cpp): SDL's own, and the platform's own box
// for where SDL's cannot open, whose text the caller draws through a BoxText.
#ifndef PLATFORM_SDL_MESSAGE_BOX_GLUE_H
#define PLATFORM_SDL_MESSAGE_BOX_GLUE_H

#include <windows.h>

#include <string>

struct SDL_Surface;

namespace platform_sdl::message_box {

// Windows-1251 text drawn into a 32-bit surface, by the window library's GDI.
class BoxText {
public:
    virtual ~BoxText() = default;
    virtual bool
    Begin(SDL_Surface* image) = 0;  // draws into `image` until End; false when it cannot
    virtual SIZE Measure(const std::string& text) = 0;
    virtual void Draw(int x, int y, const std::string& text) = 0;
    virtual void End() = 0;
};

// True where a message box can be shown to a user (a real display, not the dummy driver).
bool CanShowMessageBox();
// A box with the caption, the text and one OK button, modal for `owner`'s SDL window while
// that is visible and not minimised: SDL's where it opens, else the platform's own. False
// (with SDL's reason in `why`) when neither could be shown.
bool ShowMessageBox(HWND owner, bool ownerShown, bool error, const char* captionUtf8,
                    const char* textUtf8, const char* text1251, BoxText& text, std::string* why);

}  // namespace platform_sdl::message_box

#endif
