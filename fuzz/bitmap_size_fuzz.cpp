// libFuzzer target for ReadBitmapSize: each input is written to a file whose header fields are
// read back; they must be the little-endian words at offsets 18 and 22, zero where the file is
// short.
#include "display/display.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// WinMain lives in the game layer and asks for these; the fuzzer never calls it.
void InitScene() {}
void RunFrame() {}

namespace {

const std::string& FilePath()
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/bitmap_size_fuzz." + std::to_string(getpid()) + ".bmp";
    }();
    return path;
}

int32_t FieldAt(const uint8_t* data, size_t size, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        if (offset + i < size) value |= static_cast<uint32_t>(data[offset + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(FilePath().c_str(), "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    int width = -1, height = -1;
    if (!ReadBitmapSize(&width, &height, FilePath().c_str())) __builtin_trap();
    if (width != FieldAt(data, size, 18) || height != FieldAt(data, size, 22)) __builtin_trap();
    return 0;
}
