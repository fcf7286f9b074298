// The program entry of the Linux build: calls WinMain as Windows does, with the module
// handle, no previous instance, the command line after the program name and SW_SHOWDEFAULT;
// then ends a recording or replay with the exit code.
#include <windows.h>

#include "replay/replay.h"
#include "sdl/video_glue.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, &commandLine[0], SW_SHOWDEFAULT);
    // A game gives up with 0 when its window cannot be made; for want of a display (named on
    // standard error) the program has not run, and its exit code says so.
    if (exitCode == 0 && platform_sdl::video::DisplayMissing()) exitCode = 1;
    platform_replay::Finish(exitCode);
#ifdef __EMSCRIPTEN__
    // Once the program has given the page control, main's return ends nothing: exit() does,
    // and the page learns the exit code.
    std::exit(exitCode);
#endif
    return exitCode;
}
