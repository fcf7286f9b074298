// What the fuzz targets of the file readers share: the scene WinMain asks for (the fuzzer
// never calls it), each input written to a file of this process's own, and the 800x600x16
// display opened once on SDL's dummy video driver, as WinMain opens it.
#ifndef FUZZ_INPUT_FILE_H
#define FUZZ_INPUT_FILE_H

#include "app/shell.h"
#include "display/display.h"
#include "support/main_window.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

void InitScene() {}
void RunFrame() {}

// The input's file: `name` and the process id under TMPDIR (or /tmp).
inline const std::string& InputPath(const char* name)
{
    static const std::string path = [name] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "." +
               std::to_string(getpid());
    }();
    return path;
}

// Writes the input to its file and gives the file's name.
inline const char* WriteInput(const char* name, const uint8_t* data, size_t size)
{
    const std::string& path = InputPath(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path.c_str();
}

inline void OpenDisplay()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!OpenMainWindow()) std::abort();
    ScreenWidth = 800;
    ScreenHeight = 600;
    if (!InitDirectDraw(hMainWnd, 16) || !bActive) std::abort();
}

#endif
