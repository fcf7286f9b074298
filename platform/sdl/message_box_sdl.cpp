// Message boxes: SDL's, and the platform's own for where SDL's cannot open (SDL's X11 box
// draws with the X server's core fonts and falls back on zenity, and with neither it fails).
// The own box is a plain SDL window whose text the caller's BoxText draws into a surface of
// its own: the caption as title, the text line by line, one OK button. Enter, Escape, Space,
// a click on the button or a close request end it.
#include "sdl/message_box_glue.h"
#include "sdl/sdl_internal.h"
#include "sdl/video_glue.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kMargin = 20;
constexpr int kLineGap = 4;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kMinWidth = 240;
constexpr int kFontHeight = 16;
constexpr Uint32 kFace = 0xF0F0F0, kButtonFace = 0xE1E1E1, kButtonPressed = 0xCCE4F7,
                 kButtonBorder = 0x0078D7;

struct Layout {
    std::vector<std::string> lines;
    int lineHeight = 0;
    int width = 0, height = 0;
    SDL_Rect button{};
};

std::vector<std::string> SplitLines(const char* text)
{
    std::vector<std::string> lines(1);
    for (const char* p = text; *p; ++p) {
        if (*p == '\r') continue;
        if (*p == '\n')
            lines.emplace_back();
        else
            lines.back() += *p;
    }
    return lines;
}

using platform_sdl::message_box::BoxText;

Layout Measure(BoxText& text, const char* text1251)
{
    Layout layout;
    layout.lines = SplitLines(text1251);
    SIZE size = text.Measure("Ag");
    layout.lineHeight = std::max<int>(size.cy, kFontHeight) + kLineGap;
    int textWidth = 0;
    for (const std::string& line : layout.lines) {
        SIZE extent = text.Measure(line);
        textWidth = std::max<int>(textWidth, extent.cx);
    }
    layout.width = std::max(kMinWidth, textWidth + 2 * kMargin);
    const int textHeight = static_cast<int>(layout.lines.size()) * layout.lineHeight;
    layout.button = {(layout.width - kButtonWidth) / 2, kMargin + textHeight + kMargin,
                     kButtonWidth, kButtonHeight};
    layout.height = layout.button.y + kButtonHeight + kMargin * 3 / 4;
    return layout;
}

void FillBox(SDL_Surface* surface, SDL_Rect rect, Uint32 rgb)
{
    SDL_FillRect(surface, &rect,
                 SDL_MapRGB(surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
}

void Draw(SDL_Surface* image, BoxText& text, const Layout& layout, bool pressed)
{
    FillBox(image, {0, 0, image->w, image->h}, kFace);
    int y = kMargin;
    for (const std::string& line : layout.lines) {
        text.Draw(kMargin, y, line);
        y += layout.lineHeight;
    }
    const SDL_Rect& b = layout.button;
    FillBox(image, b, kButtonBorder);
    FillBox(image, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, pressed ? kButtonPressed : kButtonFace);
    SIZE ok = text.Measure("OK");
    text.Draw(b.x + (b.w - ok.cx) / 2, b.y + (b.h - ok.cy) / 2, "OK");
}

void Present(SDL_Window* window, SDL_Surface* image)
{
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    SDL_BlitSurface(image, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window);
}

bool InButton(const Layout& layout, int x, int y)
{
    const SDL_Point point{x, y};
    return SDL_PointInRect(&point, &layout.button);
}

// The box as it runs: its window, its picture and what the user did so far.
struct Box {
    SDL_Window* window = nullptr;
    SDL_Surface* image = nullptr;
    BoxText* text = nullptr;
    Layout layout;
    Uint32 id = 0;
    bool pressed = false, done = false, focused = false, closeRequested = false;

    void Redraw()
    {
        Draw(image, *text, layout, pressed);
        Present(window, image);
    }
};

// The layout of the text, measured on a surface of one pixel.
bool MeasureBox(BoxText& text, const char* text1251, Layout* layout)
{
    SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGB888);
    if (!probe) return false;
    bool begun = text.Begin(probe);
    if (begun) {
        *layout = Measure(text, text1251);
        text.End();
    }
    SDL_FreeSurface(probe);
    return begun;
}

void HandleKey(Box& box, const SDL_KeyboardEvent& key)
{
    if (key.windowID != box.id) return;
    switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE:
    case SDLK_SPACE: box.done = true; break;
    default: break;
    }
}

void HandleButton(Box& box, const SDL_MouseButtonEvent& button)
{
    if (button.windowID != box.id || button.button != SDL_BUTTON_LEFT) return;
    bool inside = InButton(box.layout, button.x, button.y);
    if (button.type == SDL_MOUSEBUTTONDOWN && inside) {
        box.pressed = true;
    } else if (button.type == SDL_MOUSEBUTTONUP && box.pressed) {
        box.done = inside;
        box.pressed = false;
    } else {
        return;
    }
    box.Redraw();
}

void HandleWindowEvent(Box& box, const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: box.done = box.closeRequested = true; break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        // Mapped now: the box takes the keyboard (there may be no window manager to give it).
        if (!box.focused) {
            SDL_RaiseWindow(box.window);
            SDL_SetWindowInputFocus(box.window);
            box.focused = true;
        }
        Present(box.window, box.image);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: Present(box.window, box.image); break;
    default: break;
    }
}

// Runs the box until it ends; events for the program's windows go to `others`.
void RunBox(Box& box, std::vector<SDL_Event>* others)
{
    box.Redraw();
    while (!box.done) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 100)) continue;
        switch (event.type) {
        case SDL_KEYDOWN: HandleKey(box, event.key); break;
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEMOTION:
            break;  // the box's own, or input that belongs to no window while the box is up
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: HandleButton(box, event.button); break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == box.id)
                HandleWindowEvent(box, event.window);
            else
                others->push_back(event);
            break;
        case SDL_SYSWMEVENT: platform_sdl::video::NoteX11Event(event.syswm.msg); break;
        default: others->push_back(event); break;
        }
    }
}

// The platform's own box; false when it cannot open.
bool ShowOwnMessageBox(SDL_Window* parent, const char* captionUtf8, const char* text1251,
                       BoxText& text)
{
    Box box;
    box.text = &text;
    if (!platform_sdl::video::EnsureVideo(true) ||
        !MeasureBox(text, text1251 ? text1251 : "", &box.layout))
        return false;
    box.image = SDL_CreateRGBSurfaceWithFormat(0, box.layout.width, box.layout.height, 32,
                                               SDL_PIXELFORMAT_RGB888);
    bool begun = box.image && text.Begin(box.image);
    box.window = begun
                     ? SDL_CreateWindow(captionUtf8, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        box.layout.width, box.layout.height, SDL_WINDOW_SHOWN)
                     : nullptr;
    if (!box.window) {
        if (begun) text.End();
        if (box.image) SDL_FreeSurface(box.image);
        return false;
    }
    if (parent) SDL_SetWindowModalFor(box.window, parent);
    box.id = SDL_GetWindowID(box.window);
    std::vector<SDL_Event> others;  // events for the program's windows, given back afterwards
    RunBox(box, &others);
    SDL_DestroyWindow(box.window);
    // A close request on the last window also queues SDL_QUIT; it was the box's.
    if (box.closeRequested) SDL_FlushEvent(SDL_QUIT);
    text.End();
    SDL_FreeSurface(box.image);
    for (SDL_Event& event : others) SDL_PushEvent(&event);
    return true;
}

}  // namespace

namespace platform_sdl::message_box {

bool CanShowMessageBox()
{
    return platform_sdl::video::EnsureVideo(true) &&
           !platform_sdl::video::IsHeadlessDriver(SDL_GetCurrentVideoDriver());
}

bool ShowMessageBox(HWND owner, bool ownerShown, bool error, const char* captionUtf8,
                    const char* textUtf8, const char* text1251, BoxText& text, std::string* why)
{
    platform_sdl::video::SdlWindow* window = platform_sdl::video::FindSdlWindow(owner);
    SDL_MessageBoxButtonData ok{};
    ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    ok.buttonid = IDOK;
    ok.text = "OK";
    SDL_MessageBoxData box{};
    box.flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    box.window = window && ownerShown ? window->sdl : nullptr;
    box.title = captionUtf8;
    box.message = textUtf8;
    box.numbuttons = 1;
    box.buttons = &ok;
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) == 0 ||
        ShowOwnMessageBox(box.window, captionUtf8, text1251, text))
        return true;
    *why = SDL_GetError();
    return false;
}

}  // namespace platform_sdl::message_box
