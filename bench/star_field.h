// The star field opened for a benchmark as WinMain opens it, headless on SDL's dummy drivers,
// in a scratch folder holding its data, and run up to its peak of 1000 stars, spawning.
#ifndef BENCH_STAR_FIELD_H
#define BENCH_STAR_FIELD_H

#include "app/scene.h"
#include "app/shell.h"
#include "display/display.h"
#include "support/main_window.h"

#include <cstdlib>
#include <filesystem>

inline bool OpenStarField(const char* folder)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(dir / "data");
    std::filesystem::copy_file(std::filesystem::path(GAMELAYER_DATA_DIR) / "star.bmp",
                               dir / "data" / "star.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(dir);

    if (!OpenMainWindow()) return false;
    ScreenWidth = 800;
    ScreenHeight = 600;
    ScreenBits = 16;
    if (!InitDirectDraw(hMainWnd, 16)) return false;
    InitScene();
    if (!pStarImage) return false;
    for (int i = 0; i < 1000; ++i) RunFrame();
    return StarList.size() == 1000 && bSpawn;
}

#endif
