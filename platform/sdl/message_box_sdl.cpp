// Message boxes: SDL's, and the platform's own for where SDL's cannot open (SDL's X11 box
// draws with the X server's core fonts and falls back on zenity, and with neither it fails).
// The own box is a plain SDL window whose text the caller's BoxText draws into a surface of
// its own: the caption as title, the text line by line, one OK button. Enter, Escape, Space,
// a click on the button or a close request end it.
#include "sdl/message_box_glue.h"
#include "sdl/sdl_internal.h"
#include "sdl/video_glue.h"

#include "common/codepage1251.h"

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

// In the browser the page has one canvas, the program's window: the box is drawn on it,
// centred over what it shows, under a bar with the caption, and what lay under it is put back
// when it ends. Between events the page has its turns.
constexpr int kCaptionBar = 26;
constexpr Uint32 kCaptionFace = 0xFFFFFF, kFrame = 0x707070;

struct CanvasBox {
    SDL_Window* window = nullptr;
    SDL_Surface* frame = nullptr;  // caption bar, border and body, as drawn
    SDL_Surface* under = nullptr;  // what the box covers
    SDL_Surface* body = nullptr;
    BoxText* text = nullptr;
    Layout layout;
    SDL_Rect at{};  // of the frame, in the window
    bool pressed = false, done = false;

    SDL_Rect Button() const
    {
        SDL_Rect b = layout.button;
        b.x += at.x + 1;
        b.y += at.y + 1 + kCaptionBar;
        return b;
    }
    void Show()
    {
        if (text->Begin(body)) {
            Draw(body, *text, layout, pressed);
            text->End();
        }
        SDL_Rect place{1, 1 + kCaptionBar, body->w, body->h};
        SDL_BlitSurface(body, nullptr, frame, &place);
        SDL_Surface* target = SDL_GetWindowSurface(window);
        if (!target) return;
        SDL_Rect where = at;
        SDL_BlitSurface(frame, nullptr, target, &where);
        SDL_UpdateWindowSurface(window);
    }
};

void HandleCanvasEvent(CanvasBox& box, const SDL_Event& event, std::vector<SDL_Event>* others)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
        case SDLK_SPACE: box.done = true; break;
        default: break;
        }
        break;
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION: break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) break;
        const SDL_Point point{event.button.x, event.button.y};
        const SDL_Rect button = box.Button();
        const bool inside = SDL_PointInRect(&point, &button);
        if (event.type == SDL_MOUSEBUTTONDOWN && inside) {
            box.pressed = true;
        } else if (event.type == SDL_MOUSEBUTTONUP && box.pressed) {
            box.done = inside;
            box.pressed = false;
        } else {
            break;
        }
        box.Show();
        break;
    }
    case SDL_QUIT: box.done = true; break;
    default: others->push_back(event); break;
    }
}

bool ShowBoxOnCanvas(const char* captionUtf8, const char* textUtf8, const char* text1251,
                     BoxText& text)
{
    CanvasBox box;
    box.text = &text;
    if (!platform_sdl::video::EnsureVideo(true) ||
        !MeasureBox(text, text1251 ? text1251 : "", &box.layout))
        return false;
    platform_sdl::video::SdlWindow* program = platform_sdl::video::CurrentSdlWindow();
    // Before the program has a window the box makes the canvas its own.
    SDL_Window* own = nullptr;
    if (!program)
        own = SDL_CreateWindow(captionUtf8, 0, 0, box.layout.width + 2,
                               box.layout.height + kCaptionBar + 2, SDL_WINDOW_SHOWN);
    box.window = program ? program->sdl : own;
    SDL_Surface* target = box.window ? SDL_GetWindowSurface(box.window) : nullptr;
    const int width = box.layout.width + 2, height = box.layout.height + kCaptionBar + 2;
    box.frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    box.body = SDL_CreateRGBSurfaceWithFormat(0, box.layout.width, box.layout.height, 32,
                                              SDL_PIXELFORMAT_RGB888);
    box.under = target
                    ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, target->format->format)
                    : nullptr;
    bool drawn = target && box.frame && box.body && box.under;
    if (drawn) {
        box.at = {(target->w - width) / 2, (target->h - height) / 2, width, height};
        SDL_Rect from = box.at;
        SDL_BlitSurface(target, &from, box.under, nullptr);
        FillBox(box.frame, {0, 0, width, height}, kFrame);
        FillBox(box.frame, {1, 1, width - 2, kCaptionBar}, kCaptionFace);
        if (text.Begin(box.frame)) {
            text.Draw(8, 1 + (kCaptionBar - text.Measure("Ag").cy) / 2,
                      platform_common::codepage1251::FromUtf8(captionUtf8));
            text.End();
        }
        platform_sdl::video::NoteMessageBox(captionUtf8, textUtf8, true);
        box.Show();
        std::vector<SDL_Event> others;
        while (!box.done) {
            SDL_Event event;
            while (!box.done && SDL_PollEvent(&event)) HandleCanvasEvent(box, event, &others);
            if (!box.done) platform_sdl::video::SleepInBrowser(16);
        }
        if ((target = SDL_GetWindowSurface(box.window))) {
            SDL_Rect where = box.at;
            SDL_BlitSurface(box.under, nullptr, target, &where);
            SDL_UpdateWindowSurface(box.window);
        }
        platform_sdl::video::NoteMessageBox(captionUtf8, textUtf8, false);
        for (SDL_Event& event : others) SDL_PushEvent(&event);
    }
    SDL_FreeSurface(box.under);
    SDL_FreeSurface(box.body);
    SDL_FreeSurface(box.frame);
    if (own) SDL_DestroyWindow(own);
    return drawn;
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
    if (platform_sdl::video::InBrowser()) {
        if (ShowBoxOnCanvas(captionUtf8, textUtf8, text1251, text)) return true;
        *why = SDL_GetError();
        return false;
    }
    if (SDL_ShowMessageBox(&box, &pressed) == 0 ||
        ShowOwnMessageBox(box.window, captionUtf8, text1251, text))
        return true;
    *why = SDL_GetError();
    return false;
}

}  // namespace platform_sdl::message_box
