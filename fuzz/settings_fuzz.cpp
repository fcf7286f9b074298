// The settings reader on any gamelayer.ini: every problem is one line of printable text
// beginning "platform: ", at most one for each line of the file (and one for the file itself),
// and every value taken is one the settings allow.
#include "common/settings.h"

#include "input_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = WriteInput("gamelayer.ini", data, size);
    std::string problems;
    platform_common::settings::Settings s =
        platform_common::settings::Read(nullptr, path, &problems);

    size_t fileLines = 1;
    for (size_t i = 0; i < size; ++i) fileLines += data[i] == '\n';
    size_t lines = 0;
    for (size_t at = 0; at < problems.size();) {
        if (problems.compare(at, 10, "platform: ") != 0) __builtin_trap();
        size_t end = problems.find('\n', at);
        if (end == std::string::npos) __builtin_trap();  // every line ends
        for (size_t i = at; i < end; ++i) {
            unsigned char c = static_cast<unsigned char>(problems[i]);
            if (c < 0x20 || c == 0x7F) __builtin_trap();  // would cut or garble standard error
        }
        ++lines;
        at = end + 1;
    }
    if (lines > fileLines + 1) __builtin_trap();
    if (s.maxFps < 0 || s.maxFps > 10000 || s.replayStop != -1) __builtin_trap();
    return 0;
}
