// Prints a recording of record and replay as text, a line a record, by frame.
// Usage: gamelayer-replay FILE
#include "replay/replay_format.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RECORDING\n", argv[0]);
        return 2;
    }
    int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot read %s (%s)\n", argv[0], argv[1], std::strerror(errno));
        return 2;
    }
    auto holder = std::make_unique<platform_replay::Reader>(fd);  // read as a stream, of any length
    platform_replay::Reader& reader = *holder;
    std::string program, error;
    if (!reader.ReadHeader(&program, &error)) {
        std::fprintf(stderr, "%s: %s is %s\n", argv[0], argv[1], error.c_str());
        return 1;
    }
    std::printf("recording of \"%s\", format version %u\n", program.c_str(),
                platform_replay::kVersion);
    unsigned long frame = 0;
    platform_replay::Record record;
    for (;;) {
        switch (reader.Next(&record)) {
        case platform_replay::Reader::Status::End:
            std::printf("(the file ends at frame %lu)\n", frame);
            return 0;
        case platform_replay::Reader::Status::Cut:
            std::printf("(cut short or damaged at byte %" PRIu64 ", frame %lu)\n", reader.Offset(),
                        frame);
            return 1;
        case platform_replay::Reader::Status::Failed:
            std::printf("(cannot read on at byte %" PRIu64 ", frame %lu: %s)\n", reader.Offset(),
                        frame, std::strerror(reader.Error()));
            return 1;
        case platform_replay::Reader::Status::Record: break;
        }
        if (record.tag == platform_replay::kPass) ++frame;
        std::printf("%lu %s\n", frame, platform_replay::Describe(record).c_str());
    }
}
