// The running program's own file.
#include "common/program.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#else
#include <unistd.h>
#endif

namespace platform_common {

#ifdef __EMSCRIPTEN__
namespace {
// The page's name for the program (argv[0]); emscripten has no /proc/self/exe.
EM_JS(char*, PageProgramPath, (), {
    const path = typeof thisProgram == "string" ? thisProgram : "";
    const size = lengthBytesUTF8(path) + 1;
    const copy = _malloc(size);
    stringToUTF8(path, copy, size);
    return copy;
});
}  // namespace

std::string ProgramPath()
{
    char* path = PageProgramPath();
    std::string copy = path && path[0] == '/' ? path : "";
    std::free(path);
    return copy;
}
#else
std::string ProgramPath()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}
#endif

}  // namespace platform_common
