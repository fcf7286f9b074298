// The recording reader on any bytes: a header, then records until the end or a cut, never
// reading past the data; every record it gives can be described.
#include "replay/replay_format.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform_replay::Reader reader(data, size);
    std::string program, error;
    if (!reader.ReadHeader(&program, &error)) return 0;
    platform_replay::Record record;
    while (reader.Next(&record) == platform_replay::Reader::Status::Record) {
        if (record.payload + record.size > data + size) __builtin_trap();
        std::string text = platform_replay::Describe(record);
        if (text.empty()) __builtin_trap();
    }
    return 0;
}
