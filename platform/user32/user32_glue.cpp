// What user32 gives the layers below it that call up: the SDL glue's event path reaches the
// windows and the queue through a WindowSide, a replay delivers its input events through an
// InputSink, and the platform's own message box draws its text with GDI through a BoxText.
#include "user32/user32_glue.h"
#include "user32/user32_internal.h"

#include "gdi32/gdi32_dc.h"
#include "replay/replay.h"
#include "sdl/video_glue.h"

namespace {

bool Describe(HWND hwnd, platform_sdl::video::WindowInfo* info)
{
    platform_user32::Window* window = platform_user32::FindWindow(hwnd);
    if (!window) return false;
    info->classStyle = window->classStyle;
    info->visible = window->visible;
    info->minimized = window->minimized;
    info->destroying = window->destroying;
    return true;
}

const platform_sdl::video::WindowSide kWindowSide = {
    &Describe,
    &platform_user32::CurrentWindow,
    &platform_user32::ActiveWindow,
    &platform_user32::SetActiveWindow,
    &platform_user32::SetMinimizedState,
    &platform_user32::PostInputMessage,
    [](HWND hwnd, UINT message) { return platform_user32::IsQueued(hwnd, message); },
    &platform_user32::AttachKeyText,
    &platform_user32::LastMousePosition,
    &platform_user32::SetLastMousePosition,
    [](HWND hwnd, POINT* point) { ClientToScreen(hwnd, point); },
    &GetCapture,
    &platform_user32::NotePointer,
};

const platform_replay::InputSink kInputSink = {
    &platform_user32::PostInputMessage,     &platform_user32::AttachKeyText,
    &platform_user32::SetLastMousePosition, &platform_user32::SetMinimizedState,
    &platform_user32::SetActiveWindow,      &platform_sdl::video::NotifyMinimized,
};

}  // namespace

namespace platform_user32 {

void ConnectGlue()
{
    platform_sdl::video::SetWindowSide(&kWindowSide);
    platform_replay::SetInputSink(&kInputSink);
}

bool BoxText::Begin(SDL_Surface* image)
{
    dc_ = platform_gdi32::CreateSurfaceDC(image);
    font_ = CreateFontA(kFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, RUSSIAN_CHARSET, 0, 0,
                        DEFAULT_QUALITY, 0, "Arial");
    if (!dc_ || !font_) {
        End();
        return false;
    }
    SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(0, 0, 0));
    return true;
}

SIZE BoxText::Measure(const std::string& text)
{
    SIZE size{};
    GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void BoxText::Draw(int x, int y, const std::string& text)
{
    TextOutA(dc_, x, y, text.c_str(), static_cast<int>(text.size()));
}

void BoxText::End()
{
    if (dc_) platform_gdi32::DeleteSurfaceDC(dc_);
    if (font_) DeleteObject(font_);
    dc_ = nullptr;
    font_ = nullptr;
}

}  // namespace platform_user32
