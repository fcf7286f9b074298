// The present's GPU path on SDL's renderer: a streaming texture of the image's size, drawn
// into the mode's box with nearest or linear filtering; sharp and stretch enlarge it by whole
// multiples with nearest filtering into a target texture first, then filter that linearly.
#include "sdl/present_gpu.h"

#include "common/hooks.h"
#include "sdl/present_sdl.h"
#include "present/scale.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

namespace platform_sdl::video {

// Takes each image through an SDL renderer, from the choice of path to the shown frame. Open
// decides whether there is a GPU path and makes the Gpu that the other calls share; Present fits
// the textures to the image and the output, uploads, draws and shows. The textures and the box
// outlive the present, so ShowAgain and ReadBack can draw the same frame again without the image.
// A failed step returns false with its reason in `why`, and the caller in present_sdl.cpp then
// closes the Gpu and goes on in software.
struct Gpu {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;   // the image, uploaded every present
    SDL_Texture* enlarged = nullptr;  // the image enlarged by whole multiples (sharp, stretch)
    int textureWidth = 0, textureHeight = 0, enlargedWidth = 0, enlargedHeight = 0;
    Uint32 textureFormat = 0;
    // The last frame's drawing, for ReadBack.
    bool drawn = false;
    platform_common::settings::Scale mode = platform_common::settings::Scale::Sharp;
    SDL_Rect box{0, 0, 0, 0};
    // Chosen in Present and followed by Draw, so a redraw takes the same one or two passes as the
    // frame it repeats.
    bool viaEnlarged = false;
    platform_present::scale::Scaler converter;  // the image into the texture
    // DescribeImage fills this for 8-bit images and leaves the source pointing at it, so it has to
    // outlive the conversion.
    uint32_t palette[256] = {};
};

namespace {

// A kernel driver for a GPU: a DRM render node or NVIDIA's device.
bool HasGpuDevice()
{
    // F_OK asks only whether the node exists, not whether this process may open it.
    if (access("/dev/nvidia0", F_OK) == 0) return true;
    DIR* dir = opendir("/dev/dri");
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir))
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) found = true;
    closedir(dir);
    return found;
}

// OpenGL's name for the rasteriser behind the renderer's context, or "".
std::string GlRendererName()
{
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up through SDL at run time, so nothing here links against OpenGL. glGetString answers
    // for the current context, so Open asks right after creating the renderer.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Matches parts of the name, since drivers add versions and other details to it. An empty name
// matches nothing, so a renderer that is not OpenGL passes.
bool IsSoftwareRasteriser(const std::string& name)
{
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

// The SDL call `name`, unless a test armed it to fail.
bool Armed(const char* name, std::string* why)
{
    long result = 0;
    if (!platform_common::hooks::ShouldFail(name, &result)) return false;
    *why = std::string(name) + " failed (test hook)";
    return true;
}

// Always returns false, so that a failing step can report and leave in one statement.
bool Failed(const char* name, std::string* why)
{
    *why = std::string(name) + " failed: " + SDL_GetError();
    return false;
}

void DestroyTextures(Gpu* gpu)
{
    if (gpu->texture) SDL_DestroyTexture(gpu->texture);
    if (gpu->enlarged) SDL_DestroyTexture(gpu->enlarged);
    gpu->texture = gpu->enlarged = nullptr;
    // The enlarged texture is made again only when its size differs. An enlarged size is at least
    // 1x1, so zero forces a new one.
    gpu->textureWidth = gpu->textureHeight = gpu->enlargedWidth = gpu->enlargedHeight = 0;
}

// The frame from the textures into the back buffer: black, then the image in its box.
bool Draw(Gpu* gpu, std::string* why)
{
    SDL_SetRenderDrawColor(gpu->renderer, 0, 0, 0, 255);
    // The clear covers the whole output, which is what paints the bars around the box.
    if (SDL_RenderClear(gpu->renderer) != 0) return Failed("SDL_RenderClear", why);
    if (Armed("SDL_RenderCopy", why)) return false;
    if (gpu->viaEnlarged) {
        if (SDL_SetRenderTarget(gpu->renderer, gpu->enlarged) != 0)
            return Failed("SDL_SetRenderTarget", why);
        // The result is kept rather than returned at once: the target must go back to the window
        // first, or later drawing would still land in the enlarged texture.
        bool copied = SDL_RenderCopy(gpu->renderer, gpu->texture, nullptr, nullptr) == 0;
        if (SDL_SetRenderTarget(gpu->renderer, nullptr) != 0)
            return Failed("SDL_SetRenderTarget", why);
        if (!copied) return Failed("SDL_RenderCopy", why);
        if (SDL_RenderCopy(gpu->renderer, gpu->enlarged, nullptr, &gpu->box) != 0)
            return Failed("SDL_RenderCopy", why);
    } else if (SDL_RenderCopy(gpu->renderer, gpu->texture, nullptr, &gpu->box) != 0) {
        return Failed("SDL_RenderCopy", why);
    }
    return true;
}

// The image into the streaming texture (32 bits), converted by the software scaler at 1:1 so
// that colours come out as on the software path (a GPU widens 16-bit channels its own way).
bool Upload(Gpu* gpu, SDL_Surface* image, std::string* why)
{
    if (Armed("SDL_UpdateTexture", why)) return false;
    platform_present::scale::Image source;
    // Checked before the texture is locked, so that this return leaves nothing to unlock.
    if (!platform_sdl::video::DescribeImage(image, gpu->palette, &source)) {
        *why = "an image layout the converter does not take";
        return false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(gpu->texture, nullptr, &pixels, &pitch) != 0)
        return Failed("SDL_LockTexture", why);
    platform_present::scale::Screen screen;
    screen.pixels = static_cast<uint8_t*>(pixels);
    screen.width = image->w;
    screen.height = image->h;
    screen.pitch = pitch;
    screen.amask = 0xFF000000u;  // ARGB8888
    if (SDL_MUSTLOCK(image)) SDL_LockSurface(image);
    // Read again under the lock: a surface that must be locked has a valid pixel pointer only
    // while it is, and DescribeImage took its copy earlier.
    source.pixels = static_cast<const uint8_t*>(image->pixels);
    // The box is the whole texture, so every pixel is written. That matters because a locked
    // streaming texture does not promise its old contents.
    gpu->converter.Scale(platform_common::settings::Scale::Nearest, source, screen,
                         platform_present::scale::Box{0, 0, image->w, image->h});
    if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
    SDL_UnlockTexture(gpu->texture);
    return true;
}

}  // namespace

// The rasteriser can be named only once a renderer exists, so under auto this may say true and
// Open still refuse.
bool WantsGlWindow()
{
    switch (platform_common::settings::Current().renderer) {
    case platform_common::settings::Renderer::Gpu: return true;
    case platform_common::settings::Renderer::Auto: return HasGpuDevice();
    case platform_common::settings::Renderer::Software: break;
    }
    return false;
}

Gpu* Open(SDL_Window* window, std::string* why)
{
    // The caller takes any text left here as a failure to report, so the quiet refusals below must
    // leave it empty.
    why->clear();
    const platform_common::settings::Settings& settings = platform_common::settings::Current();
    if (settings.renderer == platform_common::settings::Renderer::Software) return nullptr;
    const bool forced = settings.renderer == platform_common::settings::Renderer::Gpu;
    if (!forced && !HasGpuDevice()) return nullptr;
    if (Armed("SDL_CreateRenderer", why)) return nullptr;
    // Target textures are needed for the enlarging pass of sharp and stretch.
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (settings.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        Failed("SDL_CreateRenderer", why);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // The prefix also takes in SDL's OpenGL ES renderers, such as "opengles2".
    const bool gl = info.name && std::strncmp(info.name, "opengl", 6) == 0;
    const std::string rasteriser = gl ? GlRendererName() : "";
    if (!info.name || std::strcmp(info.name, "software") == 0 ||
        (!forced && IsSoftwareRasteriser(rasteriser))) {
        // A software rasteriser under auto: the software path is faster, and nothing failed.
        if (forced) *why = "no accelerated renderer";
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    Gpu* gpu = new Gpu;
    gpu->window = window;
    gpu->renderer = renderer;
    return gpu;
}

// Null is accepted, as a window on the software path has no Gpu. The textures go first because
// destroying the renderer frees those that belong to it.
void Close(Gpu* gpu)
{
    if (!gpu) return;
    DestroyTextures(gpu);
    SDL_DestroyRenderer(gpu->renderer);
    delete gpu;
}

bool Present(Gpu* gpu, SDL_Surface* image, platform_common::settings::Scale mode, std::string* why)
{
    using platform_common::settings::Scale;
    const Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (!gpu->texture || gpu->textureWidth != image->w || gpu->textureHeight != image->h ||
        gpu->textureFormat != format) {
        DestroyTextures(gpu);
        if (Armed("SDL_CreateTexture", why)) return false;
        gpu->texture = SDL_CreateTexture(gpu->renderer, format, SDL_TEXTUREACCESS_STREAMING,
                                         image->w, image->h);
        if (!gpu->texture) return Failed("SDL_CreateTexture", why);
        // Without blending the image replaces what lies beneath, whatever its alpha bytes hold.
        SDL_SetTextureBlendMode(gpu->texture, SDL_BLENDMODE_NONE);
        gpu->textureWidth = image->w;
        gpu->textureHeight = image->h;
        gpu->textureFormat = format;
    }
    int width = 0, height = 0;
    // Measured in the renderer's pixels, which can outnumber the window's units on a high-density
    // display.
    if (SDL_GetRendererOutputSize(gpu->renderer, &width, &height) != 0)
        return Failed("SDL_GetRendererOutputSize", why);
    platform_present::scale::Box box =
        platform_present::scale::FitBox(mode, image->w, image->h, width, height);
    gpu->mode = mode;
    gpu->box = SDL_Rect{box.x, box.y, box.w, box.h};

    // Sharp and stretch: whole multiples with nearest filtering first, as the software scaler
    // enlarges before it filters.
    const bool wholeFirst = mode == Scale::Sharp || mode == Scale::Stretch;
    // For a 320x200 image in a 1024x768 box both are 3 (3.2 and 3.84 rounded down): nearest
    // filtering makes 960x600, and linear filtering covers only the remaining stretch. A box
    // smaller than the image gives 1.
    const int kx = std::max(1, box.w / image->w), ky = std::max(1, box.h / image->h);
    gpu->viaEnlarged = wholeFirst && (kx > 1 || ky > 1);
    const bool nearest = mode == Scale::Nearest || mode == Scale::Integer;
    // Sharp and stretch with no whole multiple to enlarge by go straight to the box, so there this
    // texture itself is filtered linearly.
    SDL_SetTextureScaleMode(gpu->texture, nearest || gpu->viaEnlarged ? SDL_ScaleModeNearest
                                                                      : SDL_ScaleModeLinear);
    if (gpu->viaEnlarged &&
        (gpu->enlargedWidth != kx * image->w || gpu->enlargedHeight != ky * image->h)) {
        if (gpu->enlarged) SDL_DestroyTexture(gpu->enlarged);
        gpu->enlarged = SDL_CreateTexture(gpu->renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, kx * image->w, ky * image->h);
        if (!gpu->enlarged) return Failed("SDL_CreateTexture", why);
        SDL_SetTextureBlendMode(gpu->enlarged, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(gpu->enlarged, SDL_ScaleModeLinear);
        gpu->enlargedWidth = kx * image->w;
        gpu->enlargedHeight = ky * image->h;
    }
    if (!Upload(gpu, image, why)) return false;
    // Cleared first, so that a draw that fails halfway is not offered to ShowAgain or ReadBack.
    gpu->drawn = false;
    if (!Draw(gpu, why)) return false;
    gpu->drawn = true;
    if (Armed("SDL_RenderPresent", why)) return false;
    SDL_RenderPresent(gpu->renderer);
    return true;
}

// Draws anew because SDL does not keep the back buffer's contents after a present. Does nothing
// before the first complete frame.
void ShowAgain(Gpu* gpu)
{
    std::string why;
    if (gpu->drawn && Draw(gpu, &why)) SDL_RenderPresent(gpu->renderer);
}

// Reads the back buffer straight after drawing, before any present could invalidate it. `rgb` must
// have room for width * height pixels, packed without gaps between rows.
bool ReadBack(Gpu* gpu, int x, int y, int width, int height, uint32_t* rgb)
{
    std::string why;
    if (!gpu->drawn || !Draw(gpu, &why)) return false;
    SDL_Rect rect{x, y, width, height};
    if (SDL_RenderReadPixels(gpu->renderer, &rect, SDL_PIXELFORMAT_RGB888, rgb, width * 4) != 0)
        return false;
    // The format leaves the top byte unused, so it is cleared to keep the values comparable.
    for (int i = 0; i < width * height; ++i) rgb[i] &= 0xFFFFFF;
    return true;
}

void OutputSize(Gpu* gpu, int* width, int* height)
{
    SDL_GetRendererOutputSize(gpu->renderer, width, height);
}

}  // namespace platform_sdl::video
