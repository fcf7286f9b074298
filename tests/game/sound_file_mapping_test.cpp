// Read-only file mapping as the WAV reader uses it, on both builds: views outlive the handles,
// and the refusals and last errors of sizes, offsets and access that do not fit.
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class FileMappingTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        PutFile("ten.bin",
                std::vector<unsigned char>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
        PutFile("empty.bin", {});
    }
    static HANDLE OpenRead(const char* name)
    {
        return CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    }
};

TEST_F(FileMappingTest, AViewOutlivesItsFileAndMappingHandles)
{
    HANDLE file = OpenRead("ten.bin");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 10, nullptr);
    EXPECT_TRUE(CloseHandle(file));
    ASSERT_NE(mapping, nullptr);
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    EXPECT_TRUE(CloseHandle(mapping));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::memcmp(view, "0123456789", 10), 0);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(CloseHandle(mapping)) << "the mapping handle was closed";
}

TEST_F(FileMappingTest, MappingsThatDoNotFitAreRefused)
{
    const struct {
        const char* what;
        const char* file;
        DWORD size;
        DWORD error;
    } cases[] = {
        {"an empty file", "empty.bin", 0, ERROR_FILE_INVALID},
        {"more than the file holds", "ten.bin", 11, ERROR_NOT_ENOUGH_MEMORY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HANDLE file = OpenRead(c.file);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        SetLastError(0);
        EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, c.size, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
        CloseHandle(file);
    }
    SetLastError(0);
    EXPECT_EQ(CreateFileMappingA(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x1230)), nullptr,
                                 PAGE_READONLY, 0, 0, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(FileMappingTest, ViewsThatDoNotFitAreRefused)
{
    HANDLE file = OpenRead("ten.bin");
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    CloseHandle(file);
    ASSERT_NE(mapping, nullptr);
    const struct {
        const char* what;
        DWORD access;
        DWORD offset;
        SIZE_T bytes;
        DWORD error;
    } cases[] = {
        {"past the end", FILE_MAP_READ, 0, 11, ERROR_ACCESS_DENIED},
        {"an offset off the allocation granularity", FILE_MAP_READ, 1, 0, ERROR_MAPPED_ALIGNMENT},
        {"writing to a read-only mapping", FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_EQ(MapViewOfFile(mapping, c.access, 0, c.offset, c.bytes), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 10);
    ASSERT_NE(view, nullptr) << "the whole file, by its length";
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view)) << "a view is unmapped once";
    CloseHandle(mapping);
}

}  // namespace
