// The registry file reader on any file: it never faults, takes nothing from a file it sets
// aside, and what it takes is written back and read again to the same file.
#include "advapi32/advapi32_internal.h"

#include "input_file.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInput("registry.reg", data, size);
    std::remove((path + ".bad").c_str());
    platform_advapi32::Tree tree = platform_advapi32::Load(path);
    if (!tree) __builtin_trap();
    bool setAside = std::ifstream(path + ".bad").good();
    if (setAside && !tree->subkeys.empty()) __builtin_trap();
    if (setAside) return 0;
    // Written and read back, the tree writes the same text again.
    const std::string copy = path + ".copy";
    if (!platform_advapi32::Save(copy, *tree)) __builtin_trap();
    platform_advapi32::Tree again = platform_advapi32::Load(copy);
    const std::string second = copy + ".2";
    if (!platform_advapi32::Save(second, *again)) __builtin_trap();
    if (Read(copy) != Read(second)) __builtin_trap();
    return 0;
}
