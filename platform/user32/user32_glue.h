// user32's side of the layers below that call up (user32_glue.cpp).
#ifndef PLATFORM_USER32_USER32_GLUE_H
#define PLATFORM_USER32_USER32_GLUE_H

#include <windows.h>

#include <string>

#include "sdl/message_box_glue.h"

namespace platform_user32 {

// Registers user32 with the SDL glue's event path and with replay; before any window exists
// and at each pass of the message loop (cheap: it sets two pointers).
void ConnectGlue();

// The platform's own message box's text: 16-pixel Arial (Cyrillic), black, through GDI.
class BoxText final : public platform_sdl::message_box::BoxText {
public:
    ~BoxText() override { End(); }
    bool Begin(SDL_Surface* image) override;
    SIZE Measure(const std::string& text) override;
    void Draw(int x, int y, const std::string& text) override;
    void End() override;

private:
    static constexpr int kFontHeight = 16;
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
};

}  // namespace platform_user32

#endif
