// The recording reader on any bytes, as a stream: a header, then records until the end or a
// cut. Read in one-byte pieces and in large ones it gives the same records, each the bytes of
// the input where the reader says it took them from, and every record can be described.
#include "replay/replay_format.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Seen {
    std::string records;  // tag, kind, argument and payload of each record, end to end
    int status = 0;
    uint64_t offset = 0;
};

Seen ReadAll(int fd, size_t chunk, const uint8_t* data, size_t size)
{
    Seen seen;
    if (lseek(fd, 0, SEEK_SET) != 0) __builtin_trap();
    auto reader = std::make_unique<platform_replay::Reader>(fd, chunk);
    std::string program, error;
    if (!reader->ReadHeader(&program, &error)) {
        seen.status = -1;
        return seen;
    }
    platform_replay::Record record;
    platform_replay::Reader::Status status;
    for (;;) {
        uint64_t at = reader->Offset();
        status = reader->Next(&record);
        if (status != platform_replay::Reader::Status::Record) break;
        if (at + platform_replay::kRecordHeader + record.size != reader->Offset() ||
            reader->Offset() > size)
            __builtin_trap();
        if (std::memcmp(record.payload, data + at + platform_replay::kRecordHeader, record.size) !=
                0 ||
            data[at] != record.tag)
            __builtin_trap();
        if (platform_replay::Describe(record).empty()) __builtin_trap();
        seen.records.append(reinterpret_cast<const char*>(data + at),
                            platform_replay::kRecordHeader + record.size);
    }
    seen.status = static_cast<int>(status);
    seen.offset = reader->Offset();
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("recording", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        __builtin_trap();
    Seen small = ReadAll(fd, 1, data, size);
    Seen large = ReadAll(fd, platform_replay::Reader::kBufferSize, data, size);
    if (small.status != large.status || small.records != large.records ||
        small.offset != large.offset)
        __builtin_trap();
    return 0;
}
