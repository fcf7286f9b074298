// Win32 files: creation dispositions and their last errors, sharing among handles, error
// codes, file pointers and sizes, handle validity, folders, and names looked up without
// regard to case.
#include <windows.h>

#include "support/conformance.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks Win32 file calls against expected handles, last errors and file contents, mostly through
// tables of cases run in a loop. Every test on this fixture gets a folder of its own, made in
// SetUp and removed in TearDown. Calls under test take backslash paths from Path, while files are
// prepared and results inspected through std::filesystem and HostPath, so an error in the calls
// cannot hide itself in the check. Several tables are sequences in which a case depends on what
// earlier ones left. The last test needs no folder and checks that the last error belongs to a
// thread.
class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name shows whose folder it is, and the random number keeps repeated or
        // parallel runs apart. The path is relative, so the folder lands in the current directory.
        dir = std::string("k32-") + info->name() + "-" + std::to_string(std::random_device()());
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << GetLastError();
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Write permission is given back first because a test may leave a read-only file behind.
        // The overloads with an error code keep a failed cleanup from throwing out of TearDown.
        for (const auto& entry : fs::recursive_directory_iterator(dir, ignored))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(dir, ignored);
    }
    // A path in the test's folder, with Windows separators.
    std::string Path(const std::string& name) const { return dir + "\\" + name; }
    // Accepts either separator and reads the name as UTF-8. Path passes its bytes on unchanged to
    // the ANSI calls, so a Cyrillic name needs a different literal for each of the two.
    fs::path HostPath(const std::string& name) const
    {
        std::string path = dir + "/" + name;
        std::replace(path.begin(), path.end(), '\\', '/');
        return fs::u8path(path);
    }
    // Five bytes, so a size of 5 in the tables means untouched and 0 means truncated or new. The
    // temporary stream closes at the end of the statement and holds no file open during the Win32
    // calls.
    void WriteFile5(const std::string& name) const { std::ofstream(HostPath(name)) << "12345"; }
    // Gives -1 for a missing file, which lets a table state absence and size in one column.
    long SizeOf(const std::string& name) const
    {
        std::error_code error;
        auto size = fs::file_size(HostPath(name), error);
        return error ? -1 : static_cast<long>(size);
    }
    // The names in a folder of the test's folder, as the file system holds them.
    std::vector<std::string> Names(const std::string& folder = "") const
    {
        std::vector<std::string> names;
        for (const auto& entry :
             fs::directory_iterator(folder.empty() ? fs::path(dir) : HostPath(folder)))
            names.push_back(entry.path().filename().u8string());
        // A directory iterator promises no order. Sorting goes by byte value, so capitals come
        // before small letters in the expected lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The returned handle is the caller's to close; one left open would influence the sharing
    // checks of later opens.
    HANDLE Open(const std::string& name, DWORD access, DWORD share, DWORD creation) const
    {
        return CreateFileA(Path(name).c_str(), access, share, nullptr, creation,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    std::string dir;
};

const DWORD RW = GENERIC_READ | GENERIC_WRITE;

// Each case works on a file of its own, file0, file1 and so on, so the cases don't affect one
// another.
TEST_F(Files, CreationDispositions)
{
    struct Case {
        const char* name;
        bool exists;
        DWORD creation;
        bool opens;
        DWORD error;
        long size;  // afterwards; -1: no file
    } cases[] = {
        {"CREATE_NEW, missing", false, CREATE_NEW, true, ERROR_SUCCESS, 0},
        {"CREATE_NEW, existing", true, CREATE_NEW, false, ERROR_FILE_EXISTS, 5},
        {"CREATE_ALWAYS, missing", false, CREATE_ALWAYS, true, ERROR_SUCCESS, 0},
        {"CREATE_ALWAYS, existing", true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, 0},
        {"OPEN_EXISTING, missing", false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, -1},
        {"OPEN_EXISTING, existing", true, OPEN_EXISTING, true, ERROR_SUCCESS, 5},
        {"OPEN_ALWAYS, missing", false, OPEN_ALWAYS, true, ERROR_SUCCESS, 0},
        {"OPEN_ALWAYS, existing", true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, 5},
        {"TRUNCATE_EXISTING, missing", false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, -1},
        {"TRUNCATE_EXISTING, existing", true, TRUNCATE_EXISTING, true, ERROR_SUCCESS, 0},
        {"unknown disposition", true, 9, false, ERROR_INVALID_PARAMETER, 5},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = "file" + std::to_string(i++);
        if (c.exists) WriteFile5(name);
        // A nonzero value beforehand proves that a successful open sets the error itself: the rows
        // with ERROR_SUCCESS would otherwise still read 12345.
        SetLastError(12345);
        HANDLE h = Open(name, RW, 0, c.creation);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (h != INVALID_HANDLE_VALUE) {
            // CreateFileA reports failure with INVALID_HANDLE_VALUE, so a null handle would be
            // neither a failure nor a usable result.
            EXPECT_NE(h, nullptr);
            EXPECT_TRUE(CloseHandle(h));
        }
        EXPECT_EQ(SizeOf(name), c.size);
    }
}

// Sharing is checked both ways: the second access must be allowed by the first handle's share
// mode, and the first access by the second's. In the fifth row the first handle writes while the
// second shares reading alone, so the second open fails although its own read is permitted.
TEST_F(Files, SharingAmongHandlesOfTheProcess)
{
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ, true},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ,
         false},  // second must share writing
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {RW, FILE_SHARE_READ | FILE_SHARE_WRITE, RW, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {0, 0, GENERIC_READ, FILE_SHARE_READ, true},  // no data access: nothing to share
        {GENERIC_READ, 0, 0, 0, true},
    };
    WriteFile5("shared");
    for (const Case& c : cases) {
        SCOPED_TRACE("first " + std::to_string(c.firstAccess) + "/" + std::to_string(c.firstShare) +
                     ", second " + std::to_string(c.secondAccess) + "/" +
                     std::to_string(c.secondShare));
        HANDLE first = Open("shared", c.firstAccess, c.firstShare, OPEN_EXISTING);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        // Cleared so that the sharing violation below must come from the second open.
        SetLastError(0);
        HANDLE second = Open("shared", c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
        if (second != INVALID_HANDLE_VALUE)
            CloseHandle(second);
        else
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        // The same file serves all cases, so a handle left open here would decide the next one.
        CloseHandle(first);
    }
}

// The order inside CreateFileA matters: sharing has to be checked before the file is truncated, or
// a refused call would already have destroyed the data.
TEST_F(Files, ARefusedCreateAlwaysLeavesTheFileAlone)
{
    WriteFile5("kept");
    HANDLE reader = Open("kept", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("kept", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(SizeOf("kept"), 5) << "not truncated";
    CloseHandle(reader);
    HANDLE writer = Open("kept", GENERIC_WRITE, 0, CREATE_ALWAYS);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE) << "free once the reader is closed";
    CloseHandle(writer);
}

// A missing last part gives ERROR_FILE_NOT_FOUND, a missing folder on the way
// ERROR_PATH_NOT_FOUND, and a folder opened as a file ERROR_ACCESS_DENIED. "FOLDER" with
// OPEN_ALWAYS must find "folder" and be refused, not make a file beside it.
TEST_F(Files, ErrorCodesOfFailedOpens)
{
    ASSERT_TRUE(CreateDirectoryA(Path("folder").c_str(), nullptr));
    struct Case {
        std::string path;
        DWORD access, creation, error;
    } cases[] = {
        {Path("missing.txt"), GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {Path("nofolder\\file.txt"), GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {Path("nofolder\\file.txt"), GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {Path("folder"), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {Path("folder"), GENERIC_WRITE, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {Path("FOLDER"), GENERIC_READ, OPEN_ALWAYS, ERROR_ACCESS_DENIED},
        {"", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SetLastError(0);
        // Calls CreateFileA directly, since Open would put the test's folder before the empty path
        // and turn it into a valid one.
        EXPECT_EQ(CreateFileA(c.path.c_str(), c.access, 0, nullptr, c.creation, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"folder"}) << "nothing was made";
}

TEST_F(Files, AReadOnlyFileRefusesWriting)
{
    WriteFile5("ro");
    // Removes write permission for owner, group and others, which is what a read-only file amounts
    // to on the host.
    fs::permissions(HostPath("ro"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Tries whether permissions bind this user at all. Append mode leaves the five bytes alone if
    // the open does succeed.
    if (std::ofstream(HostPath("ro"), std::ios::app))
        GTEST_SKIP() << "this user writes read-only files (root)";
    SetLastError(0);
    HANDLE h = Open("ro", GENERIC_WRITE, 0, OPEN_EXISTING);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = Open("ro", GENERIC_READ, 0, OPEN_EXISTING);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << "reading is allowed";
    CloseHandle(h);
}

// Wine takes the file names' character set from the C library's locale, and Debian machines
// often have no Russian one installed: the names then cannot hold Cyrillic letters.
const char kWineWithoutLocale[] =
    "Wine without the C library's Russian locale cannot store Cyrillic file names";

TEST_F(Files, BackslashesAndWindows1251NamesReachTheFileSystem)
{
    ASSERT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
    KNOWN_DIFFERENCE_WINE("Determining the Current Character Set Code Page", kWineWithoutLocale)
    {
        // The byte 0xE6 is the letter in Windows-1251. The listing below expects the same letter
        // in UTF-8, so the name has to be converted on its way to the file system, and the
        // backslash has to act as a separator.
        HANDLE h = Open("sub\\\xE6.txt", GENERIC_WRITE, 0, CREATE_NEW);  // "ж.txt"
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        EXPECT_EQ(Names("sub"), std::vector<std::string>{"ж.txt"});
    }
}

TEST_F(Files, ReadWriteAndFilePointers)
{
    HANDLE h = Open("data", RW, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &done, nullptr));
    EXPECT_EQ(done, 10u);
    // A value other than 0, to show that GetFileSize writes the high word even when the size fits
    // in the low one.
    DWORD high = 77;
    EXPECT_EQ(GetFileSize(h, &high), 10u);
    EXPECT_EQ(high, 0u);

    // The rows form one sequence on one handle: each seek is followed by a one-byte read, which
    // moves the pointer on. After '5' is read at 5 the pointer is at 6, so -7 from there would be
    // -1; the seek is refused and the next read still gives '6'.
    struct Seek {
        LONG distance;
        DWORD method;
        DWORD position;  // INVALID_SET_FILE_POINTER: refused, position kept
        char next;       // the byte read there
    } seeks[] = {
        {2, FILE_BEGIN, 2, '2'},
        {3, FILE_CURRENT, 6, '6'},  // after reading '2' the pointer was at 3
        {-4, FILE_END, 6, '6'},
        {-2, FILE_CURRENT, 5, '5'},  // from 7 after the read
        {-7, FILE_CURRENT, INVALID_SET_FILE_POINTER, '6'},
        {-1, FILE_BEGIN, INVALID_SET_FILE_POINTER, '7'},
    };
    for (const Seek& s : seeks) {
        SCOPED_TRACE(std::to_string(s.distance) + " from " + std::to_string(s.method));
        SetLastError(0);
        EXPECT_EQ(SetFilePointer(h, s.distance, nullptr, s.method), s.position);
        // INVALID_SET_FILE_POINTER can also be the low word of a valid position, so the last error
        // is what tells a refusal from a success.
        EXPECT_EQ(GetLastError(), s.position == INVALID_SET_FILE_POINTER
                                      ? static_cast<DWORD>(ERROR_NEGATIVE_SEEK)
                                      : 0u);
        char c = 0;
        ASSERT_TRUE(ReadFile(h, &c, 1, &done, nullptr));
        EXPECT_EQ(done, 1u);
        EXPECT_EQ(c, s.next);
    }

    char rest[32];
    // From position 8 of 10 bytes, a request for 32 returns 2. The next read returns TRUE with a
    // count of 0, which is how a caller recognizes the end.
    SetFilePointer(h, 8, nullptr, FILE_BEGIN);
    ASSERT_TRUE(ReadFile(h, rest, sizeof rest, &done, nullptr));
    EXPECT_EQ(done, 2u) << "a short read at the end";
    ASSERT_TRUE(ReadFile(h, rest, sizeof rest, &done, nullptr));
    EXPECT_EQ(done, 0u) << "at the end: success with nothing read";
    CloseHandle(h);
}

TEST_F(Files, HighWordsOfPositionsAndSizes)
{
    HANDLE h = Open("big", RW, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The high word goes in and comes out: 1 with a low word of 0x10 means position 4 GiB + 16.
    // The one byte written there makes the size 4 GiB + 17, or 1 and 0x11 in halves.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(h, 0x10, &high, FILE_BEGIN), 0x10u);
    EXPECT_EQ(high, 1);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(h, "z", 1, &done, nullptr));  // a sparse file of 4 GiB + 17 bytes
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(h, &sizeHigh), 0x11u);
    EXPECT_EQ(sizeHigh, 1u);
    // With a high word the low one counts as unsigned: -0x11 is 4 GiB - 17, and -2 times 4 GiB
    // plus that is -(4 GiB + 17). The pointer stands just there after the write, so it returns to
    // 0.
    high = -2;  // with the low word: -(4 GiB + 17)
    EXPECT_EQ(SetFilePointer(h, -0x11, &high, FILE_CURRENT), 0u) << "back by 4 GiB + 17";
    EXPECT_EQ(high, 0);
    CloseHandle(h);
}

TEST_F(Files, AccessModesAreEnforced)
{
    WriteFile5("modes");
    // Both handles share reading and writing so that the two opens succeed together; what is
    // refused below then depends on each handle's own access.
    HANDLE reader = Open("modes", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    HANDLE writer = Open("modes", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char c;
    // Starts at 9 to show that a refused write still sets the count to 0.
    DWORD done = 9;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(done, 0u);
    EXPECT_FALSE(ReadFile(writer, &c, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(reader);
    CloseHandle(writer);
}

TEST_F(Files, ClosedAndBogusHandlesAreInvalid)
{
    // (A closed handle's value is not here: Windows hands it out again to whatever opens next.)
    for (HANDLE bad : {reinterpret_cast<HANDLE>(0x12344), static_cast<HANDLE>(nullptr)}) {
        // Neither value came from an open call. Each function has its own way to report failure:
        // FALSE, INVALID_SET_FILE_POINTER or INVALID_FILE_SIZE.
        SCOPED_TRACE(bad);
        char c;
        DWORD done;
        SetLastError(0);
        EXPECT_FALSE(ReadFile(bad, &c, 1, &done, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(0);
        EXPECT_FALSE(WriteFile(bad, "x", 1, &done, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(SetFilePointer(bad, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

TEST_F(Files, DeleteFileHonoursTheShareDeleteFlag)
{
    SetLastError(0);
    EXPECT_FALSE(DeleteFileA(Path("missing").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    WriteFile5("del");
    // Sharing for reading does not cover deletion; the handle would need FILE_SHARE_DELETE, as the
    // second open has.
    HANDLE h = Open("del", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_FALSE(DeleteFileA(Path("del").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(h);
    h = Open("del", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
    EXPECT_TRUE(DeleteFileA(Path("del").c_str()));
    CloseHandle(h);
    // Checked after the handle is closed, since on Windows the name of a deleted file may remain
    // until its last handle goes.
    EXPECT_EQ(SizeOf("del"), -1);
}

TEST_F(Files, CreateDirectoryMakesOneFolder)
{
    // The rows run in order: the first makes "new", the next two collide with it, the second one
    // by case alone, and "new\inner\" needs it as a parent. That row also shows that a trailing
    // separator is accepted. A missing parent is not made on the way.
    struct Case {
        const char* name;
        BOOL made;
        DWORD error;
    } cases[] = {
        {"new", TRUE, 0},
        {"new", FALSE, ERROR_ALREADY_EXISTS},
        {"NEW", FALSE, ERROR_ALREADY_EXISTS},
        {"file", FALSE, ERROR_ALREADY_EXISTS},
        {"new\\inner\\", TRUE, 0},
        {"missing\\inner", FALSE, ERROR_PATH_NOT_FOUND},
    };
    WriteFile5("file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(CreateDirectoryA(Path(c.name).c_str(), nullptr), c.made);
        // The error is compared after a failure alone; what a success leaves there is not part of
        // this test.
        if (!c.made) {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"file", "new"}));
    EXPECT_EQ(Names("new"), std::vector<std::string>{"inner"});
}

// A path that does not exist as written is looked up part by part without regard to case;
// a new file takes the name as written, in the folder so found.
TEST_F(Files, NamesAreFoundWithoutRegardToCase)
{
    // Mixed-case names on the host are what the differently written paths below have to resolve
    // to. On a case-sensitive file system a plain open would miss them.
    ASSERT_TRUE(CreateDirectoryA(Path("Data").c_str(), nullptr));
    WriteFile5("Data/Star.bmp");
    ASSERT_TRUE(CreateDirectoryA(Path("Data\\Maps").c_str(), nullptr));
    WriteFile5("Data/Maps/North.map");
    // The OPEN_ALWAYS row matters most: a lookup that missed Star.bmp would make a second file,
    // STAR.BMP, with a size of 0. The last two rows differ by one character and must not match.
    struct Case {
        const char* name;
        DWORD creation;
        long size;  // of the file opened; -1: refused
    } cases[] = {
        {"Data\\Star.bmp", OPEN_EXISTING, 5},        {"DATA\\STAR.BMP", OPEN_EXISTING, 5},
        {"data\\star.bmp", OPEN_EXISTING, 5},        {"dAtA\\.\\sTaR.bMp", OPEN_EXISTING, 5},
        {"DATA\\MAPS\\north.MAP", OPEN_EXISTING, 5}, {"DATA\\STAR.BMP", OPEN_ALWAYS, 5},
        {"DATA\\STARS.BMP", OPEN_EXISTING, -1},      {"DATA2\\STAR.BMP", OPEN_EXISTING, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE h = Open(c.name, GENERIC_READ, FILE_SHARE_READ, c.creation);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.size >= 0);
        if (h == INVALID_HANDLE_VALUE) continue;
        EXPECT_EQ(static_cast<long>(GetFileSize(h, nullptr)), c.size);
        CloseHandle(h);
    }
    EXPECT_EQ(Names("Data"), (std::vector<std::string>{"Maps", "Star.bmp"}))
        << "nothing new was made";

    // The folder resolves to "Data", but the new file keeps the spelling given here. Asking for
    // NEW.TXT afterwards must collide with it, although no file has that exact name.
    HANDLE h = Open("DATA\\New.Txt", GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    SetLastError(0);
    EXPECT_EQ(Open("data\\NEW.TXT", GENERIC_WRITE, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    h = Open("DATA\\STAR.BMP", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(h);
    EXPECT_EQ(Names("Data"), (std::vector<std::string>{"Maps", "New.Txt", "Star.bmp"}));
    EXPECT_EQ(SizeOf("Data/Star.bmp"), 0) << "CREATE_ALWAYS truncated the file found";

    // Folder creation follows the same rule: the parent is found as "Data" and the last part is
    // stored as written.
    ASSERT_TRUE(CreateDirectoryA(Path("DATA\\Saves").c_str(), nullptr));
    EXPECT_EQ(Names("Data"), (std::vector<std::string>{"Maps", "New.Txt", "Saves", "Star.bmp"}));
    EXPECT_TRUE(DeleteFileA(Path("DATA\\NEW.TXT").c_str()));
    EXPECT_EQ(Names("Data"), (std::vector<std::string>{"Maps", "Saves", "Star.bmp"}));
}

// Names made, renamed and removed by other means are seen at the next lookup, also when the
// folder's time stays as it was (as within one tick of the file system's clock), and in a
// folder removed and made again.
TEST_F(Files, ChangesByOtherMeansAreSeenAtOnce)
{
    ASSERT_TRUE(CreateDirectoryA(Path("Data").c_str(), nullptr));
    WriteFile5("Data/Old.txt");
    auto opens = [&](const char* name) {
        HANDLE h = Open(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        return h != INVALID_HANDLE_VALUE;
    };
    // This lookup comes before the changes, so names remembered from it would be out of date in
    // the steps below.
    ASSERT_TRUE(opens("DATA\\OLD.TXT"));
    std::error_code error;
    const auto folderTime = fs::last_write_time(HostPath("Data"), error);
    // The steps build on one another. A step without a function changes nothing and looks up a
    // second name after the same change, such as the new name after a rename.
    struct Step {
        const char* change;
        std::function<void()> make;
        const char* name;
        bool opens;
    } steps[] = {
        {"made", [&] { WriteFile5("Data/Made.txt"); }, "DATA\\MADE.TXT", true},
        {"renamed", [&] { fs::rename(HostPath("Data/Made.txt"), HostPath("Data/Renamed.txt")); },
         "data\\made.txt", false},
        {"renamed", nullptr, "DATA\\RENAMED.TXT", true},
        {"removed", [&] { fs::remove(HostPath("Data/Renamed.txt")); }, "DATA\\RENAMED.TXT", false},
        {"made again", [&] { WriteFile5("Data/RENAMED.txt"); }, "data\\renamed.TXT", true},
        {"folder made again",
         [&] {
             // The folder has the same path and, once its time is put back below, the same time,
             // yet other contents. A lookup that trusted path and time would still find Old.txt.
             fs::remove_all(HostPath("Data"));
             fs::create_directory(HostPath("Data"));
             WriteFile5("Data/Fresh.txt");
         },
         "DATA\\OLD.TXT", false},
        {"folder made again", nullptr, "DATA\\FRESH.TXT", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.change) + ": " + step.name);
        if (step.make) {
            step.make();
            // Puts the old time back after a change, so a cache that compares folder times would
            // notice nothing. If the time could not be read or set, later steps run without this.
            if (!error) fs::last_write_time(HostPath("Data"), folderTime, error);
        }
        EXPECT_EQ(opens(step.name), step.opens);
    }
    WriteFile5("Data/Other.TXT");
    SetLastError(0);
    // Creation has to notice the file too: treating the name as free would leave other.txt beside
    // Other.TXT.
    EXPECT_EQ(Open("DATA\\other.txt", GENERIC_WRITE, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(Names("Data"), (std::vector<std::string>{"Fresh.txt", "Other.TXT"}));
}

// A path of many folders in another case: found to its end, through "." and ".."; a missing
// folder on the way is a missing path; a new file is made as written in the folders found.
TEST_F(Files, PathsOfManyPartsAreFoundWithoutRegardToCase)
{
    // Forty parts of three characters, "LV\", make 120, which leaves room for the test's folder
    // and the file name.
    const int depth = 40;  // within MAX_PATH on Windows
    std::string chain, upper;
    for (int i = 0; i < depth; ++i) {
        // The chain gets separators between parts and none at the end, as Lv/Lv/Lv; the upper-case
        // form ends in a backslash, so a file name can follow directly.
        chain += (i ? "/" : "") + std::string("Lv");
        upper += "LV\\";
    }
    fs::create_directories(HostPath(chain));
    WriteFile5(chain + "/End.txt");
    // The parts cancel out to the same depth: "LV\LV\..\" is one level down, and upper without its
    // first three characters adds the other 39. The row with GONE breaks the path after ten
    // levels, at character 30, so the error must be for the path and not for the file.
    struct Case {
        std::string name;
        DWORD creation;
        DWORD error;  // ERROR_SUCCESS: opens
    } cases[] = {
        {upper + "END.TXT", OPEN_EXISTING, ERROR_SUCCESS},
        {upper + "..\\lv\\.\\end.txt", OPEN_EXISTING, ERROR_SUCCESS},
        {"LV\\LV\\..\\" + upper.substr(3) + "End.TXT", OPEN_EXISTING, ERROR_SUCCESS},
        {upper + "MISSING.TXT", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {upper.substr(0, 30) + "GONE\\" + upper.substr(30) + "END.TXT", OPEN_EXISTING,
         ERROR_PATH_NOT_FOUND},
        {upper + "New.Txt", CREATE_NEW, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        HANDLE h = Open(c.name, GENERIC_READ | GENERIC_WRITE, 0, c.creation);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.error == ERROR_SUCCESS);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        else
            EXPECT_EQ(GetLastError(), c.error);
    }
    // The refused cases left nothing behind, and the new file landed in the deepest folder found,
    // not in a second chain named LV.
    EXPECT_EQ(Names(chain), (std::vector<std::string>{"End.txt", "New.Txt"}));
}

TEST_F(Files, CyrillicNamesAreFoundWithoutRegardToCase)
{
    KNOWN_DIFFERENCE_WINE("Determining the Current Character Set Code Page", kWineWithoutLocale)
    {
        EXPECT_TRUE(CreateDirectoryA(Path("\xCA\xE0\xF0\xF2\xFB").c_str(), nullptr));  // "Карты"
        WriteFile5("Карты/Север.map");
        // Folding has to cover Cyrillic letters as well as ASCII. In Windows-1251 the folder's
        // second letter is 0xE0 when small and 0xC0 when capital, while the name on disk is UTF-8,
        // so bytes cannot be compared as they are.
        HANDLE h = Open("\xCA\xC0\xD0\xD2\xDB\\\xF1\xE5\xE2\xE5\xF0.MAP", GENERIC_READ, 0,
                        OPEN_EXISTING);  // "КАРТЫ\север.MAP"
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetFileSize(h, nullptr), 5u);
            CloseHandle(h);
        }
    }
}

// Each thread has its own last error; the threads hand over with atomics only, so no other
// call touches the error between a set and its check.
TEST(LastError, BelongsToEachThread)
{
    // Counts the handover: the new thread sets 1 once its error is 22, the main thread then sets
    // its own error to 11 and stores 2, and the new thread reads its error after that.
    std::atomic<int> step{0};
    // 99 differs from the expected 0, so the check on a new thread's error cannot pass through the
    // initial value.
    DWORD atStart = 99, inThread = 0;
    std::thread other([&] {
        atStart = GetLastError();
        SetLastError(22);
        step = 1;
        while (step != 2) std::this_thread::yield();
        inThread = GetLastError();
    });
    while (step != 1) std::this_thread::yield();
    SetLastError(11);
    step = 2;
    // Joining makes the thread's writes to the two plain variables visible before they are
    // compared.
    other.join();
    EXPECT_EQ(atStart, 0u) << "a new thread starts without an error";
    EXPECT_EQ(inThread, 22u) << "the main thread's SetLastError did not reach it";
}

}  // namespace
