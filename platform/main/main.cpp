// The program entry of the Linux build: calls WinMain as Windows does, with the module
// handle, no previous instance, the command line after the program name and SW_SHOWDEFAULT;
// then ends a recording or replay with the exit code.
#include <windows.h>

#include "replay/replay.h"

#include <string>

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, &commandLine[0], SW_SHOWDEFAULT);
    platform_replay::Finish(exitCode);
    return exitCode;
}
