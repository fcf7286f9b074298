// Starting SDL's subsystems. SDL connects to the D-Bus session bus as it starts (for the screen
// saver and input methods). Where no bus address is known, libdbus autolaunches a bus by
// running dbus-launch, looked for in /usr/bin and then in every folder of PATH; on a machine
// without dbus-launch each try fails and SDL goes on without the bus, some 15 ms later. There
// SDL is given, while it starts, an address that fails at once: it goes on without the bus
// just the same.
#include "sdl/start_sdl.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform_sdl::start {

namespace {

const char kAddress[] = "DBUS_SESSION_BUS_ADDRESS";

bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// True where libdbus would find no session bus and could not launch one.
bool AutolaunchFails()
{
    const char* address = std::getenv(kAddress);
    if (address && *address) return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0)
        return false;
    if (Executable("/usr/bin/dbus-launch")) return false;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (Executable(folder + "/dbus-launch")) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

int InitSubSystem(uint32_t flags)
{
    if (!AutolaunchFails()) return SDL_InitSubSystem(flags);
    setenv(kAddress, "disabled:", 1);
    const int result = SDL_InitSubSystem(flags);
    unsetenv(kAddress);
    return result;
}

}  // namespace platform_sdl::start
