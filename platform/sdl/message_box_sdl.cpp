// The platform's own message box, for where SDL's cannot open: SDL's X11 box draws with the
// X server's core fonts and falls back on zenity, and with neither it fails. This one is a
// plain SDL window whose text is drawn by the platform's GDI (fontconfig and FreeType) into
// a surface of its own: the caption as title, the text line by line, one OK button. Enter,
// Escape, Space, a click on the button or a close request end it.
#include "sdl/glue.h"

#include "gdi32/gdi32_dc.h"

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
constexpr COLORREF kText = RGB(0, 0, 0);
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
        if (*p == '\n') lines.emplace_back();
        else lines.back() += *p;
    }
    return lines;
}

Layout Measure(HDC dc, const char* text)
{
    Layout layout;
    layout.lines = SplitLines(text);
    SIZE size{};
    GetTextExtentPoint32A(dc, "Ag", 2, &size);
    layout.lineHeight = std::max<int>(size.cy, kFontHeight) + kLineGap;
    int textWidth = 0;
    for (const std::string& line : layout.lines) {
        SIZE extent{};
        GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        textWidth = std::max<int>(textWidth, extent.cx);
    }
    layout.width = std::max(kMinWidth, textWidth + 2 * kMargin);
    const int textHeight = static_cast<int>(layout.lines.size()) * layout.lineHeight;
    layout.button = {(layout.width - kButtonWidth) / 2, kMargin + textHeight + kMargin, kButtonWidth, kButtonHeight};
    layout.height = layout.button.y + kButtonHeight + kMargin * 3 / 4;
    return layout;
}

void FillBox(SDL_Surface* surface, SDL_Rect rect, Uint32 rgb)
{
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
}

void Draw(SDL_Surface* image, HDC dc, const Layout& layout, bool pressed)
{
    FillBox(image, {0, 0, image->w, image->h}, kFace);
    int y = kMargin;
    for (const std::string& line : layout.lines) {
        TextOutA(dc, kMargin, y, line.c_str(), static_cast<int>(line.size()));
        y += layout.lineHeight;
    }
    const SDL_Rect& b = layout.button;
    FillBox(image, b, kButtonBorder);
    FillBox(image, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, pressed ? kButtonPressed : kButtonFace);
    SIZE ok{};
    GetTextExtentPoint32A(dc, "OK", 2, &ok);
    TextOutA(dc, b.x + (b.w - ok.cx) / 2, b.y + (b.h - ok.cy) / 2, "OK", 2);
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

}  // namespace

namespace platform_video_glue {

bool ShowOwnMessageBox(SDL_Window* parent, const char* captionUtf8, const char* text1251)
{
    if (!EnsureVideo(true)) return false;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGB888);
    if (!image) return false;
    HDC dc = platform_gdi::CreateSurfaceDC(image);
    HFONT font = CreateFontA(kFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, RUSSIAN_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                             "Arial");
    if (!dc || !font) {
        if (dc) platform_gdi::DeleteSurfaceDC(dc);
        if (font) DeleteObject(font);
        SDL_FreeSurface(image);
        return false;
    }
    SelectObject(dc, font);
    const Layout layout = Measure(dc, text1251 ? text1251 : "");
    // The measuring context goes; the drawing one is over a surface of the box's size.
    platform_gdi::DeleteSurfaceDC(dc);
    SDL_FreeSurface(image);
    image = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGB888);
    dc = image ? platform_gdi::CreateSurfaceDC(image) : nullptr;
    SDL_Window* window = dc ? SDL_CreateWindow(captionUtf8, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                               layout.width, layout.height, SDL_WINDOW_SHOWN)
                            : nullptr;
    if (!window) {
        if (dc) platform_gdi::DeleteSurfaceDC(dc);
        DeleteObject(font);
        if (image) SDL_FreeSurface(image);
        return false;
    }
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kText);
    if (parent) SDL_SetWindowModalFor(window, parent);
    const Uint32 id = SDL_GetWindowID(window);

    bool pressed = false, done = false, focused = false, closeRequested = false;
    std::vector<SDL_Event> others;  // events for the program's windows, given back afterwards
    Draw(image, dc, layout, pressed);
    Present(window, image);
    while (!done) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 100)) continue;
        switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.windowID != id) break;
            switch (event.key.keysym.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_ESCAPE:
            case SDLK_SPACE: done = true; break;
            default: break;
            }
            break;
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEMOTION:
            break;  // the box's own, or input that belongs to no window while the box is up
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT &&
                InButton(layout, event.button.x, event.button.y)) {
                pressed = true;
                Draw(image, dc, layout, pressed);
                Present(window, image);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT && pressed) {
                done = InButton(layout, event.button.x, event.button.y);
                pressed = false;
                Draw(image, dc, layout, pressed);
                Present(window, image);
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != id) {
                others.push_back(event);
                break;
            }
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: done = closeRequested = true; break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
                // Mapped now: the box takes the keyboard (there may be no window manager to give it).
                if (!focused) {
                    SDL_RaiseWindow(window);
                    SDL_SetWindowInputFocus(window);
                    focused = true;
                }
                Present(window, image);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: Present(window, image); break;
            default: break;
            }
            break;
        case SDL_SYSWMEVENT: NoteX11Event(event.syswm.msg); break;
        default: others.push_back(event); break;
        }
    }
    SDL_DestroyWindow(window);
    // A close request on the last window also queues SDL_QUIT; it was the box's.
    if (closeRequested) SDL_FlushEvent(SDL_QUIT);
    platform_gdi::DeleteSurfaceDC(dc);
    DeleteObject(font);
    SDL_FreeSurface(image);
    for (SDL_Event& event : others) SDL_PushEvent(&event);
    return true;
}

}  // namespace platform_video_glue
