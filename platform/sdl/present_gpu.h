// The present's GPU path: the frame uploaded into a streaming texture of an accelerated SDL
// renderer and scaled there in the same modes as the software scaler. Used where the
// renderer setting asks for it, or (auto) where the machine has a GPU device and SDL's
// accelerated renderer is not a software rasteriser.
#ifndef PLATFORM_SDL_PRESENT_GPU_H
#define PLATFORM_SDL_PRESENT_GPU_H

#include "common/settings.h"

#include <cstdint>
#include <string>

struct SDL_Surface;
struct SDL_Window;

namespace platform_sdl::video {

struct Gpu;

// True where windows should be made for OpenGL from the start (so that a renderer does not
// make SDL recreate the window): the setting may lead to the GPU path.
bool WantsGlWindow();

// The GPU path for `window` under the settings, or null for the software path. `why` says
// why not when the GPU path was tried and failed (empty when it was not tried or a software
// rasteriser was found under auto).
Gpu* Open(SDL_Window* window, std::string* why);
void Close(Gpu* gpu);

// Shows `image` scaled in `mode`; false (with `why`) when a step failed.
bool Present(Gpu* gpu, SDL_Surface* image, platform_common::settings::Scale mode, std::string* why);

// Draws the last frame again and shows it (after an expose).
void ShowAgain(Gpu* gpu);
// Draws the last frame again and reads back the pixels of the rectangle as 0x00RRGGBB.
bool ReadBack(Gpu* gpu, int x, int y, int width, int height, uint32_t* rgb);
// The renderer's output size.
void OutputSize(Gpu* gpu, int* width, int* height);

}  // namespace platform_sdl::video

#endif
