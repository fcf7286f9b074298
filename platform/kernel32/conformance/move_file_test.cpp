// MoveFileExA: renaming files and folders, replacing an existing file only when asked, and the
// error codes of what cannot be moved.
#include <windows.h>

#include "support/conformance.h"

#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

class MoveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("move-file-" + std::to_string(std::random_device()()));
        fs::create_directories(dir_ / "folder");
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        fs::current_path(old_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static void Put(const char* name, const std::string& text)
    {
        HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
        DWORD written = 0;
        EXPECT_TRUE(
            WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
        CloseHandle(file);
    }
    // The file's text, or "(none)" when it cannot be opened.
    static std::string Get(const char* name)
    {
        HANDLE file =
            CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return "(none)";
        char buffer[64];
        DWORD read = 0;
        ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
        CloseHandle(file);
        return std::string(buffer, read);
    }

    fs::path old_, dir_;
};

TEST_F(MoveFileTest, RenamesAndReplacesOnlyWhenAsked)
{
    const struct {
        const char* what;
        bool targetExists;
        DWORD flags;
        BOOL result;
        DWORD error;
        const char* source;  // what the two names hold afterwards
        const char* target;
    } cases[] = {
        {"to a new name", false, 0, TRUE, 0, "(none)", "new"},
        {"to a new name, replacing allowed", false, MOVEFILE_REPLACE_EXISTING, TRUE, 0, "(none)",
         "new"},
        {"onto a file", true, 0, FALSE, ERROR_ALREADY_EXISTS, "new", "old"},
        {"onto a file, replacing it", true, MOVEFILE_REPLACE_EXISTING, TRUE, 0, "(none)", "new"},
        {"onto a file, replacing it, written through", true,
         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, TRUE, 0, "(none)", "new"},
    };
    for (const auto& c : cases) {
        Put("source.txt", "new");
        DeleteFileA("target.txt");
        if (c.targetExists) Put("target.txt", "old");
        SetLastError(0xdeadbeef);
        EXPECT_EQ(MoveFileExA("source.txt", "target.txt", c.flags), c.result) << c.what;
        if (!c.result) {
            EXPECT_EQ(GetLastError(), c.error) << c.what;
        }
        EXPECT_EQ(Get("source.txt"), c.source) << c.what;
        EXPECT_EQ(Get("target.txt"), c.target) << c.what;
    }
}

TEST_F(MoveFileTest, BackslashesSeparateFolders)
{
    Put("folder\\inner.txt", "inner");
    EXPECT_TRUE(MoveFileExA("folder\\inner.txt", "outer.txt", 0));
    EXPECT_EQ(Get("outer.txt"), "inner");
    EXPECT_TRUE(MoveFileExA("outer.txt", "folder\\back.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Get("folder\\back.txt"), "inner");
    EXPECT_EQ(Get("outer.txt"), "(none)");
}

// Existing names are found without regard to case; the new name is made as written.
TEST_F(MoveFileTest, NamesAreFoundWithoutRegardToCase)
{
    Put("folder\\Shot.tmp", "new");
    Put("folder\\screen.bmp", "old");
    EXPECT_TRUE(MoveFileExA("FOLDER\\SHOT.TMP", "Folder\\SCREEN.BMP", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Get("folder\\screen.bmp"), "new");
    EXPECT_EQ(Get("folder\\Shot.tmp"), "(none)");
    EXPECT_TRUE(MoveFileExA("folder\\screen.bmp", "FOLDER\\Made.BMP", 0));
    EXPECT_EQ(Get("folder\\made.bmp"), "new");
    bool asWritten = false;
    for (const auto& entry : fs::directory_iterator(dir_ / "folder"))
        asWritten |= entry.path().filename() == "Made.BMP";
    EXPECT_TRUE(asWritten) << "the new name keeps its case";
}

TEST_F(MoveFileTest, AFolderIsRenamedButNeverReplaced)
{
    Put("folder\\inside.txt", "inside");
    EXPECT_TRUE(MoveFileExA("folder", "renamed", 0));
    EXPECT_EQ(Get("renamed\\inside.txt"), "inside");

    Put("file.txt", "file");
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(MoveFileExA("file.txt", "renamed", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Get("file.txt"), "file");
    EXPECT_EQ(Get("renamed\\inside.txt"), "inside");
}

TEST_F(MoveFileTest, WhatCannotBeMoved)
{
    Put("here.txt", "here");
    const struct {
        const char* from;
        const char* to;
        DWORD error;
    } cases[] = {
        {"missing.txt", "to.txt", ERROR_FILE_NOT_FOUND},
        {"nowhere\\missing.txt", "to.txt", ERROR_PATH_NOT_FOUND},
        {"here.txt", "nowhere\\to.txt", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(MoveFileExA(c.from, c.to, MOVEFILE_REPLACE_EXISTING))
            << c.from << " -> " << c.to;
        EXPECT_EQ(GetLastError(), c.error) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(Get("here.txt"), "here");
}

// A file open without FILE_SHARE_DELETE cannot be moved; an open file cannot be replaced.
TEST_F(MoveFileTest, AnOpenFileStaysWhereItIs)
{
    const struct {
        const char* what;
        const char* open;
        DWORD share;
        BOOL result;
        DWORD error;
        bool linuxDiffers;  // this platform moves and replaces open files as rename(2) does
    } cases[] = {
        {"the source, shared for reading", "source.txt", FILE_SHARE_READ, FALSE,
         ERROR_SHARING_VIOLATION, true},
        {"the source, shared for deleting too", "source.txt", FILE_SHARE_READ | FILE_SHARE_DELETE,
         TRUE, 0, false},
        {"the target, shared for reading", "target.txt", FILE_SHARE_READ, FALSE,
         ERROR_ACCESS_DENIED, true},
        // Its name stays until the handle is closed, so it cannot be replaced either.
        {"the target, shared for deleting too", "target.txt", FILE_SHARE_READ | FILE_SHARE_DELETE,
         FALSE, ERROR_ACCESS_DENIED, true},
    };
    for (const auto& c : cases) {
        Put("source.txt", "new");
        Put("target.txt", "old");
        HANDLE held =
            CreateFileA(c.open, GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE) << c.what;
        SetLastError(0xdeadbeef);
        const BOOL moved = MoveFileExA("source.txt", "target.txt", MOVEFILE_REPLACE_EXISTING);
        const DWORD error = GetLastError();
        CloseHandle(held);
        const auto check = [&] {
            EXPECT_EQ(moved, c.result) << c.what;
            if (!c.result) {
                EXPECT_EQ(error, c.error) << c.what;
            }
            EXPECT_EQ(Get("target.txt"), c.result ? "new" : "old") << c.what;
        };
        if (c.linuxDiffers) {
            KNOWN_DIFFERENCE_LINUX(
                "MoveFileExA does not see the sharing modes of this process's open handles, "
                "which kernel32's file table keeps to itself; it moves and replaces open files "
                "as rename(2) does")
            check();
        } else {
            check();
        }
        DeleteFileA("source.txt");
    }
}

}  // namespace
