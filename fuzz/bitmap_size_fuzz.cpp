// libFuzzer target for ReadBitmapSize: each input is written to a file whose header fields are
// read back; they must be the little-endian words at offsets 18 and 22, zero where the file is
// short.
#include "input_file.h"

namespace {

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
    int width = -1, height = -1;
    if (!ReadBitmapSize(&width, &height, WriteInput("bitmap_size_fuzz.bmp", data, size)))
        __builtin_trap();
    if (width != FieldAt(data, size, 18) || height != FieldAt(data, size, 22)) __builtin_trap();
    return 0;
}
