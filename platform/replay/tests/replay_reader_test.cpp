// The recording reader as a stream: the same records whatever the size of its reads, across
// every boundary of its buffer; cut files stop where the cut is; its memory stays the same
// over a stream far longer than its buffer.
#include "replay/replay_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform_replay::Reader;
using platform_replay::Record;

// The tests turn known records into bytes with Header and Encode, hand them to Reader through a
// descriptor and check what comes back. Before each test the fixture builds nine records and their
// encoding. Two tests write that encoding, whole or cut, to a temporary file through Open; the
// third streams one record over and over from a writer thread through a pipe. ReadHeader comes
// before the first Next, and the test closes the descriptor itself, since Reader leaves it open.
struct Expected {
    char tag;
    uint8_t kind;
    uint32_t argument;
    std::string payload;
};

// The fixed part is 8 + 4 + 2 = 14 bytes, so the seven letters of "program" make a header of 21
// bytes, the figure the tests count from. The magic has no terminating zero, hence the explicit
// length.
std::string Header(const std::string& program)
{
    std::string out(platform_replay::kMagic, sizeof platform_replay::kMagic);
    platform_replay::PutU32(out, platform_replay::kVersion);
    platform_replay::PutU16(out, static_cast<uint16_t>(program.size()));
    return out + program;
}

// The payload may hold at most 0xFFFF bytes: the cast would shorten the size field of a longer one
// while all its bytes were still appended.
std::string Encode(const Expected& r)
{
    std::string out(1, r.tag);
    out += static_cast<char>(r.kind);
    platform_replay::PutU32(out, r.argument);
    platform_replay::PutU16(out, static_cast<uint16_t>(r.payload.size()));
    return out + r.payload;
}

// Since 31 is odd, 256 bytes in a row take 256 different values, so a lost or shifted byte shows
// up in the comparison. The seed moves the start: seed 1 gives 7, 38, 69, 100.
std::string Pattern(size_t size, int seed)
{
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 31 + static_cast<size_t>(seed) * 7) & 0xFF);
    return out;
}

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The largest payloads, back to back, so that records straddle the buffer's end.
        records = {{'P', 0, 0, ""},
                   {'C', 5, 0x1B, Pattern(4, 1)},
                   {'E', 1, 0, Pattern(28, 2)},
                   {'E', 2, 7, Pattern(0xFFFF, 3)},
                   {'C', 11, 80, Pattern(84, 4)},
                   {'E', 2, 0, Pattern(0xFFFF, 5)},
                   {'E', 2, 0, Pattern(0xFFFF, 6)},
                   {'P', 0, 0, ""},
                   {'X', 0, 0, Pattern(4, 7)}};
        bytes = Header("program");
        for (const Expected& r : records) bytes += Encode(r);
        // The process id keeps test processes that run at the same time off each other's file.
        path = ::testing::TempDir() + "reader_test" + std::to_string(getpid());
    }
    void TearDown() override { std::remove(path.c_str()); }

    // Replaces the file's content, so a shorter cut leaves nothing of a longer one behind. The
    // caller closes the descriptor returned.
    int Open(const std::string& content)
    {
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), out);
        std::fclose(out);
        return open(path.c_str(), O_RDONLY);
    }

    std::vector<Expected> records;
    std::string bytes, path;
};

TEST_F(ReaderTest, EveryReadSizeGivesTheSameRecords)
{
    // Reads of 1, 3 and 7 bytes are shorter than the 8-byte record header, which must then be
    // pieced together; 65543 is exactly the largest record, 8 + 65535.
    for (size_t chunk :
         {size_t{1}, size_t{3}, size_t{7}, size_t{4096}, size_t{65543}, Reader::kBufferSize}) {
        SCOPED_TRACE(chunk);
        int fd = Open(bytes);
        ASSERT_GE(fd, 0);
        // The reader carries its buffer of 131086 bytes inside itself, so it is kept on the heap,
        // not the stack.
        auto reader = std::make_unique<Reader>(fd, chunk);
        std::string program, error;
        ASSERT_TRUE(reader->ReadHeader(&program, &error)) << error;
        EXPECT_EQ(program, "program");
        uint64_t offset = 21;
        for (const Expected& want : records) {
            Record got;
            ASSERT_EQ(reader->Next(&got), Reader::Status::Record);
            EXPECT_EQ(got.tag, static_cast<uint8_t>(want.tag));
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.argument, want.argument);
            ASSERT_EQ(got.size, want.payload.size());
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.payload), got.size),
                      want.payload);
            offset += platform_replay::kRecordHeader + want.payload.size();
            // The offset counts the bytes of records handed out, not those read ahead: after the
            // first, empty record it is 21 + 8 = 29 for every read size.
            EXPECT_EQ(reader->Offset(), offset);
        }
        Record end;
        EXPECT_EQ(reader->Next(&end), Reader::Status::End);
        // The end is lasting: asking again must neither fail nor repeat a record.
        EXPECT_EQ(reader->Next(&end), Reader::Status::End);
        close(fd);
    }
}

// Cut inside the header, inside a record's header, inside a large payload that straddles the
// buffer, and on a boundary.
TEST_F(ReaderTest, ACutFileStopsWhereItIsCut)
{
    size_t header = 21;
    // This comes to 77, so the large record ends at 77 + 8 + 65535 = 65620.
    size_t bigStart = header + 8 + (8 + 4) + (8 + 28);  // the first 65535-byte record
    const struct {
        const char* name;
        size_t length;
        bool headerRead;
        int records;  // whole records before the cut
        // Not looked at where the header itself is cut, since no record is read then.
        Reader::Status status;
    } cases[] = {
        {"in the header's name", 17, false, 0, Reader::Status::End},
        {"after the header", header, true, 0, Reader::Status::End},
        {"in a record's header", header + 5, true, 0, Reader::Status::Cut},
        {"in a large payload", bigStart + 8 + 40000, true, 3, Reader::Status::Cut},
        {"after the large payload", bigStart + 8 + 0xFFFF, true, 4, Reader::Status::End},
        {"one byte short", bytes.size() - 1, true, 8, Reader::Status::Cut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t chunk : {size_t{1}, Reader::kBufferSize}) {
            int fd = Open(bytes.substr(0, c.length));
            ASSERT_GE(fd, 0);
            auto reader = std::make_unique<Reader>(fd, chunk);
            std::string program, error;
            ASSERT_EQ(reader->ReadHeader(&program, &error), c.headerRead);
            if (!c.headerRead) {
                EXPECT_EQ(error, "a recording whose header is cut short");
                close(fd);
                continue;
            }
            Record record;
            int whole = 0;
            Reader::Status status;
            while ((status = reader->Next(&record)) == Reader::Status::Record) ++whole;
            EXPECT_EQ(whole, c.records);
            EXPECT_EQ(status, c.status);
            close(fd);
        }
    }
}

// 256 MiB of the largest records through a pipe, which cannot be sized or mapped: the
// process's memory grows by far less than the stream.
TEST_F(ReaderTest, MemoryStaysTheSameOverAStreamFarLongerThanTheBuffer)
{
    auto resident = [] {
        long pages = 0, rss = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm && std::fscanf(statm, "%ld %ld", &pages, &rss) != 2) rss = 0;
        if (statm) std::fclose(statm);
        // The second field of statm counts resident pages, hence the factor.
        return rss * sysconf(_SC_PAGESIZE);
    };
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string record = Encode({'E', 2, 0, Pattern(0xFFFF, 9)});
    // 268435456 / 65543 rounds down to 4095 records.
    const size_t count = (256u << 20) / record.size();
    // A pipe holds far less than the stream, so writing and reading must go on at the same time; a
    // single thread would block in write for good.
    std::thread writer([&] {
        std::string head = Header("program");
        bool ok = write(ends[1], head.data(), head.size()) == static_cast<ssize_t>(head.size());
        for (size_t i = 0; ok && i < count; ++i) {
            for (size_t done = 0; ok && done < record.size();) {
                ssize_t n = write(ends[1], record.data() + done, record.size() - done);
                ok = n > 0;
                // A write may take only part of the record; the next one goes on from there.
                done += ok ? static_cast<size_t>(n) : 0;
            }
        }
        // Closing the write end is what lets the reader see the end of the stream and leave its
        // loop.
        close(ends[1]);
    });
    long before = resident();
    auto reader = std::make_unique<Reader>(ends[0]);
    std::string program, error;
    ASSERT_TRUE(reader->ReadHeader(&program, &error)) << error;
    Record got;
    size_t seen = 0;
    while (reader->Next(&got) == Reader::Status::Record) seen += got.size == 0xFFFF;
    // Taken while the reader still exists, so its own buffer counts towards the growth.
    long grown = resident() - before;
    writer.join();
    close(ends[0]);
    EXPECT_EQ(seen, count);
    EXPECT_LT(grown, 16l << 20) << "the reader held on to what it read";
}

}  // namespace
