// Presentation: the mode image into the window, scaled into its box, and the box's mapping
// of window points back to the mode. The test hooks that watch the screen read what was shown.
#include "sdl/video_glue.h"
#include "sdl/sdl_internal.h"

#include "common/settings.h"
#include "common/state.h"
#include "present/scale.h"
#include "present/view.h"
#include "sdl/present_gpu.h"
#include "sdl/present_sdl.h"
#include "sdl/audio_glue.h"

#include "testing.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using platform_sdl::video::SdlWindow;

// What the glue keeps per window between presents.
struct PresentState {
    SDL_Surface* converted = nullptr;  // for formats the scaler does not take: the image in the
                                       // window surface's format, for SDL_BlitScaled
    platform_present::View view;       // what the window surface shows
    std::vector<SDL_Rect> rects;
    uint32_t palette[256] = {};
    bool pathChosen = false;
    platform_sdl::video::Gpu* gpu = nullptr;  // the GPU path, while it works
    // The software path's screen: an X11 shared-memory image where there is one (sent without
    // waiting for the server), else SDL's window surface.
    bool sharedTried = false;
    platform_sdl::video::SharedImage* shared = nullptr;
};

void Release(PresentState& state)
{
    SDL_FreeSurface(state.converted);
    platform_sdl::video::Close(state.gpu);
    platform_sdl::video::DestroySharedImage(state.shared);
    state.converted = nullptr;
    state.gpu = nullptr;
    state.shared = nullptr;
    state.sharedTried = false;
}

// The surface the software path draws the window's picture into, ready to be written: the
// shared image (made again at the window's size when that changed, and once the server has
// read the last picture sent), else SDL's window surface.
SDL_Surface* Screen(PresentState& state, SDL_Window* window)
{
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_Surface* shown = platform_sdl::video::SharedSurface(state.shared);
    if (shown && (shown->w != width || shown->h != height)) {
        platform_sdl::video::DestroySharedImage(state.shared);
        state.shared = nullptr;
        state.sharedTried = false;
    }
    if (!state.sharedTried) {
        state.sharedTried = true;
        state.shared = platform_sdl::video::CreateSharedImage(window, width, height);
    }
    if (state.shared) {
        platform_sdl::video::WaitShared(state.shared);
        return platform_sdl::video::SharedSurface(state.shared);
    }
    return SDL_GetWindowSurface(window);
}

// The surface holding what the software path last showed, without making one.
SDL_Surface* Shown(const PresentState& state, SDL_Window* window)
{
    return state.shared ? platform_sdl::video::SharedSurface(state.shared)
                        : SDL_GetWindowSurface(window);
}

// Leaves the GPU path for the software one, saying why on one line.
void FallBack(PresentState& state, const std::string& why)
{
    std::fprintf(stderr, "platform: GPU presentation failed (%s); presenting in software\n",
                 why.c_str());
    platform_sdl::video::Close(state.gpu);
    state.gpu = nullptr;
}

struct Presents {
    std::unordered_map<SDL_Window*, PresentState> states;
    int presentCount = 0;
};

Presents& State() { return platform_common::KeptState<Presents>(); }

SdlWindow* LiveWindow(HWND hwnd) { return platform_sdl::video::FindSdlWindow(hwnd); }

SdlWindow* CurrentLiveWindow() { return platform_sdl::video::CurrentSdlWindow(); }

platform_present::scale::Box ModeBox(int imageWidth, int imageHeight, int areaWidth, int areaHeight)
{
    return platform_present::scale::FitBox(platform_common::settings::Current().scale, imageWidth,
                                           imageHeight, areaWidth, areaHeight);
}

// The scaler's view of a window surface: 32 bits, 8-bit colour channels; else false.
bool DescribeScreen(SDL_Surface* target, platform_present::scale::Screen* out)
{
    const SDL_PixelFormat* f = target->format;
    if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss || f->Rshift % 8 ||
        f->Gshift % 8 || f->Bshift % 8)
        return false;
    out->pixels = static_cast<uint8_t*>(target->pixels);
    out->width = target->w;
    out->height = target->h;
    out->pitch = target->pitch;
    out->rshift = f->Rshift;
    out->gshift = f->Gshift;
    out->bshift = f->Bshift;
    out->amask = f->Amask;
    return true;
}

// Copies the image as it is: a colour key or blend mode the display library set for its own
// blits must not reach the screen.
int PlainBlit(SDL_Surface* image, SDL_Surface* target, SDL_Rect* where)
{
    Uint32 key = 0;
    bool keyed = SDL_GetColorKey(image, &key) == 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(image, &blend);
    if (keyed) SDL_SetColorKey(image, SDL_FALSE, 0);
    if (blend != SDL_BLENDMODE_NONE) SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
    int result = SDL_BlitSurface(image, nullptr, target, where);
    if (keyed) SDL_SetColorKey(image, SDL_TRUE, key);
    if (blend != SDL_BLENDMODE_NONE) SDL_SetSurfaceBlendMode(image, blend);
    return result;
}

}  // namespace

namespace platform_sdl::video {

// The scaler's view of an image, or false where it does not take the image's layout.
bool DescribeImage(SDL_Surface* image, uint32_t* palette, platform_present::scale::Image* out)
{
    const SDL_PixelFormat* f = image->format;
    out->pixels = static_cast<const uint8_t*>(image->pixels);
    out->width = image->w;
    out->height = image->h;
    out->pitch = image->pitch;
    out->bytesPerPixel = f->BytesPerPixel;
    out->rmask = f->Rmask;
    out->gmask = f->Gmask;
    out->bmask = f->Bmask;
    out->palette = nullptr;
    if (f->BytesPerPixel == 1) {
        if (!f->palette) return false;
        const SDL_Color* colors = f->palette->colors;
        for (int i = 0; i < 256; ++i)
            palette[i] = i < f->palette->ncolors ? static_cast<uint32_t>(colors[i].r) << 16 |
                                                       colors[i].g << 8 | colors[i].b
                                                 : 0;
        out->palette = palette;
    }
    return platform_present::scale::Supported(*out);
}

void ForgetPresent(SDL_Window* window)
{
    auto found = State().states.find(window);
    if (found == State().states.end()) return;
    Release(found->second);
    State().states.erase(found);
}

void ShowLastFrame(SDL_Window* window)
{
    auto found = State().states.find(window);
    if (found != State().states.end() && found->second.gpu) {
        platform_sdl::video::ShowAgain(found->second.gpu);
        return;
    }
    if (found == State().states.end()) return;
    PresentState& state = found->second;
    SDL_Surface* shown = Shown(state, window);
    if (!state.view.Holds(shown)) return;
    if (state.shared) {
        platform_sdl::video::WaitShared(state.shared);
        SDL_Rect all{0, 0, shown->w, shown->h};
        platform_sdl::video::SendShared(state.shared, &all, 1);
    } else {
        SDL_UpdateWindowSurface(window);
    }
}

void RepaintNextPresent(SDL_Window* window)
{
    auto found = State().states.find(window);
    if (found != State().states.end()) found->second.view.Repaint();
}

void ResetPresent()
{
    for (auto& [window, state] : State().states) Release(state);
    State().states.clear();
    State().presentCount = 0;
}

bool GpuPresenting(HWND hwnd)
{
    SdlWindow* window = LiveWindow(hwnd);
    auto found = window ? State().states.find(window->sdl) : State().states.end();
    return found != State().states.end() && found->second.gpu;
}

bool GrabPresented(HWND hwnd, std::vector<uint32_t>* rgb, int* width, int* height)
{
    SdlWindow* window = LiveWindow(hwnd);
    if (!window) return false;
    auto found = State().states.find(window->sdl);
    if (found != State().states.end() && found->second.gpu) {
        platform_sdl::video::OutputSize(found->second.gpu, width, height);
        rgb->resize(static_cast<size_t>(*width) * *height);
        return platform_sdl::video::ReadBack(found->second.gpu, 0, 0, *width, *height, rgb->data());
    }
    SDL_Surface* surface = found != State().states.end() ? Shown(found->second, window->sdl)
                                                         : SDL_GetWindowSurface(window->sdl);
    if (!surface) return false;
    *width = surface->w;
    *height = surface->h;
    rgb->resize(static_cast<size_t>(*width) * *height);
    if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_RGB888, rgb->data(), surface->w * 4) != 0)
        return false;
    for (uint32_t& p : *rgb) p &= 0xFFFFFF;
    return true;
}

POINT MapToMode(HWND hwnd, int x, int y)
{
    SdlWindow* window = LiveWindow(hwnd);
    if (!window || !window->modeWidth) return POINT{x, y};
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    platform_present::scale::Box box =
        ModeBox(window->modeWidth, window->modeHeight, width, height);
    if (box.w <= 0 || box.h <= 0) return POINT{0, 0};
    // Full screen is the whole screen: the pointer is never beyond it. A window's capture
    // hears the pointer beyond its edges.
    bool clamp = window->modeFullscreen;
    auto map = [clamp](int v, int origin, int extent, int mode) {
        int64_t offset = static_cast<int64_t>(v) - origin;
        int64_t m = (offset * mode - (offset < 0 ? extent - 1 : 0)) / extent;  // rounded down
        if (clamp) m = m < 0 ? 0 : m >= mode ? mode - 1 : m;
        return static_cast<LONG>(m);
    };
    return POINT{map(x, box.x, box.w, window->modeWidth), map(y, box.y, box.h, window->modeHeight)};
}

}  // namespace platform_sdl::video

namespace {

// The GPU path, chosen at a window's first present: true when it showed the image.
bool PresentOnGpu(PresentState& state, SDL_Window* window, SDL_Surface* image,
                  platform_common::settings::Scale mode)
{
    if (!state.pathChosen) {
        state.pathChosen = true;
        std::string why;
        state.gpu = platform_sdl::video::Open(window, &why);
        if (!state.gpu && !why.empty()) FallBack(state, why);
    }
    if (!state.gpu) return false;
    std::string why;
    if (platform_sdl::video::Present(state.gpu, image, mode, &why)) return true;
    FallBack(state, why);
    return false;
}

// The scaler's pass into the window surface: true when it took the image's layout, with
// `partial` telling whether only the view's written areas changed. The window surface keeps
// what was presented, so only what changed since (as the caller knows it, or as found by
// comparing) is scaled again; the first frame, and any after a change of layout, palette or
// box, whole.
bool ScaleInto(PresentState& state, SDL_Surface* image, SDL_Surface* target,
               const std::vector<platform_present::scale::Box>* known, bool* partial)
{
    platform_present::scale::Image source;
    platform_present::scale::Screen screen;
    if (SDL_MUSTLOCK(image)) SDL_LockSurface(image);
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    bool scaled = platform_sdl::video::DescribeImage(image, state.palette, &source) &&
                  DescribeScreen(target, &screen);
    *partial = false;
    if (scaled)
        *partial = state.view.Show(source, image->format->format, screen, known);
    else
        state.view.Forget();
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
    return scaled;
}

// For layouts the scaler does not take: SDL converts the image into a kept surface of the
// window's format and SDL_BlitScaled scales it whole (a plain blit where no scaling is needed).
// `where` becomes the rectangle SDL drew.
bool BlitInto(PresentState& state, SDL_Surface* image, SDL_Surface* target, SDL_Rect* where)
{
    if (where->w == image->w && where->h == image->h) {
        PlainBlit(image, target, where);
        return true;
    }
    SDL_Surface*& converted = state.converted;
    if (converted && (converted->w != image->w || converted->h != image->h ||
                      converted->format->format != target->format->format)) {
        SDL_FreeSurface(converted);
        converted = nullptr;
    }
    if (!converted) {
        converted = SDL_CreateRGBSurfaceWithFormat(
            0, image->w, image->h, target->format->BitsPerPixel, target->format->format);
        if (!converted) return false;
    }
    PlainBlit(image, converted, nullptr);
    SDL_BlitScaled(converted, nullptr, target, where);
    return true;
}

// Sends the display what changed: the whole window when fresh, else the written areas or the box.
void Send(PresentState& state, SDL_Window* window, SDL_Surface* target, bool fresh, bool partial,
          const SDL_Rect& box)
{
    state.rects.clear();
    if (fresh) {
        state.rects.push_back(SDL_Rect{0, 0, target->w, target->h});
    } else if (partial) {
        for (const platform_present::scale::Box& area : state.view.Written())
            state.rects.push_back(SDL_Rect{area.x, area.y, area.w, area.h});
    } else {
        state.rects.push_back(box);
    }
    if (state.rects.empty()) return;
    if (state.shared)
        platform_sdl::video::SendShared(state.shared, state.rects.data(),
                                        static_cast<int>(state.rects.size()));
    else if (fresh)
        SDL_UpdateWindowSurface(window);
    else
        SDL_UpdateWindowSurfaceRects(window, state.rects.data(),
                                     static_cast<int>(state.rects.size()));
}

}  // namespace

namespace platform_sdl::video {

// The image into the window surface inside the mode's box, after the first frame only over
// what changed, and the display is sent only that. Bars are painted when the window surface
// or the box changes.
bool Present(HWND hwnd, SDL_Surface* image, const std::vector<platform_present::scale::Box>* known)
{
    SdlWindow* window = LiveWindow(hwnd);
    if (!window || !image || platform_sdl::video::IsMinimized(hwnd) || window->gone) return false;
    platform_sdl::video::PaceFrame();
    PresentState& state = State().states[window->sdl];
    const platform_common::settings::Scale mode = platform_common::settings::Current().scale;
    if (PresentOnGpu(state, window->sdl, image, mode)) {
        ++State().presentCount;
        platform_sdl::video::FramePresented();
        platform_sdl::audio::AdvanceFrame();
        return true;
    }
    SDL_Surface* target = Screen(state, window->sdl);
    if (!target) return false;
    platform_present::scale::Box box;
    bool fresh = state.view.Begin(target, target->w, target->h, mode, image->w, image->h, &box);
    if (fresh) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    bool partial = false;
    SDL_Rect where{box.x, box.y, box.w, box.h};
    if (!ScaleInto(state, image, target, known, &partial) &&
        !BlitInto(state, image, target, &where))
        return false;
    Send(state, window->sdl, target, fresh, partial, where);
    ++State().presentCount;
    platform_sdl::video::FramePresented();
    platform_sdl::audio::AdvanceFrame();
    return true;
}

}  // namespace platform_sdl::video

namespace platform_testing {

int PresentCount() { return State().presentCount; }

DWORD PresentedPixel(int x, int y)
{
    SdlWindow* window = CurrentLiveWindow();
    if (!window) return 0;
    auto found = State().states.find(window->sdl);
    if (found != State().states.end() && found->second.gpu) {
        uint32_t rgb = 0;
        int width = 0, height = 0;
        platform_sdl::video::OutputSize(found->second.gpu, &width, &height);
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return platform_sdl::video::ReadBack(found->second.gpu, x, y, 1, 1, &rgb) ? rgb : 0;
    }
    SDL_Surface* surface = found != State().states.end() ? Shown(found->second, window->sdl)
                                                         : SDL_GetWindowSurface(window->sdl);
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                     x * surface->format->BytesPerPixel;
    Uint32 pixel = 0;
    switch (surface->format->BytesPerPixel) {
    case 1: pixel = *p; break;
    case 2: pixel = *reinterpret_cast<const Uint16*>(p); break;
    case 3:
        pixel = SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16
                                                : p[2] | p[1] << 8 | p[0] << 16;
        break;
    default: pixel = *reinterpret_cast<const Uint32*>(p); break;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 | b;
}

}  // namespace platform_testing
