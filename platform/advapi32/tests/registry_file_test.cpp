// The registry's file on the Linux build: kept per user under XDG_CONFIG_HOME, named after the
// program, read again after a restart (a reset); written whole and renamed into place; a file
// that is not one, is damaged, too large or no regular file is set aside with one line on
// standard error and a new registry started; a file that cannot be written keeps the changes in
// memory and says so once.
#include <windows.h>

#include "advapi32/advapi32_internal.h"
#include "testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test a folder of its own to hold the registry file. The tests change the registry
// through the Windows calls, look at or replace the file directly, and use Reset to stand for a
// restart of the program.
class RegistryFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/registry_file_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        config = pattern;
        // Has to come before the Reset below, so that the path worked out afterwards leads to this
        // test's folder.
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        folder = config + "/gamelayer/registry";
        // RegistryPath builds the name from the running program's, so this holds only while the
        // test program is called platform_advapi32_tests.
        file = folder + "/platform_advapi32_tests.reg";
        platform_testing::Reset();  // the next call reads the registry from here
    }
    void TearDown() override
    {
        platform_testing::Reset();
        std::string command = "rm -rf '" + config + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // The whole file, byte for byte, or an empty string where it cannot be opened.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::string& path, const std::string& text)
    {
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before the caller goes on. It replaces what was there but does not make the folder.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Save makes the folders itself, but a test that plants a file before anything was saved needs
    // them first.
    void MakeFolder() const
    {
        std::string command = "mkdir -p '" + folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Writes a DWORD under HKCU\Software\Test; its result.
    static LONG SetNumber(const char* name, DWORD number)
    {
        HKEY key = nullptr;
        LONG result = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (result != ERROR_SUCCESS) return result;
        result = RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4);
        RegCloseKey(key);
        return result;
    }
    // The DWORD under HKCU\Software\Test, or ~0u where there is none.
    static DWORD Number(const char* name)
    {
        HKEY key = nullptr;
        // A missing key and a missing value give the same answer, so tests must not store ~0u
        // themselves.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &key) != ERROR_SUCCESS)
            return ~0u;
        DWORD number = ~0u, size = sizeof number;
        if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&number),
                             &size) != ERROR_SUCCESS)
            number = ~0u;
        RegCloseKey(key);
        return number;
    }
    std::string config, folder, file;
};

TEST_F(RegistryFile, KeptPerProgramAndReadBackAfterARestart)
{
    EXPECT_EQ(platform_advapi32::RegistryPath(), file);
    ASSERT_EQ(SetNumber("Level", 7), ERROR_SUCCESS);
    // Holds characters that have a meaning in the file or are outside printable ASCII. Escape
    // writes the line feed as %0a and the byte 0xCF as %cf; left as it is, the line feed would
    // split the entry in two and the file would be refused on reading.
    const char* odd = "Name with \"quotes\" = [and] %\\ \xcf\n";
    ASSERT_EQ(SetNumber(odd, 9), ERROR_SUCCESS);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0) << "written as it changes";
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the user's alone";
    EXPECT_NE(access((file + ".new").c_str(), F_OK), 0) << "the new file was renamed into place";
    // Searching backwards from position 0 can match only at the very start, so the header has to
    // be the first line.
    EXPECT_EQ(Read(file).rfind("GAMELAYER REGISTRY 1\n", 0), 0u) << Read(file);

    platform_testing::Reset();  // as a new run of the program
    // Found in lower case because ParseValue files each value under its folded name while keeping
    // the name as written.
    EXPECT_EQ(Number("level"), 7u);
    EXPECT_EQ(Number(odd), 9u);

    // A volatile key lives until the end of the run only.
    HKEY key = nullptr;
    // Write returns at once for a volatile key, so neither it nor anything below it reaches the
    // file. It opens normally until the Reset and is gone after it, while the ordinary key next to
    // it stays.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Session", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Session", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    platform_testing::Reset();
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Session", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Number("Level"), 7u);
}

TEST_F(RegistryFile, AKeysClassIsReadBackAfterARestart)
{
    HKEY key = nullptr;
    // Stored as !class=Game %5bclass%5d %25%5c %cf, so reading it back tests both Escape and
    // Unescape on the class line.
    char className[] = "Game [class] %\\ \xcf";
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Classy", 0, className,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    platform_testing::Reset();  // as a new run of the program
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Classy", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char read[64] = "";
    DWORD size = sizeof read;
    EXPECT_EQ(RegQueryInfoKeyA(key, read, &size, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(read, className);
    EXPECT_EQ(size, std::strlen(className));
    RegCloseKey(key);
}

TEST_F(RegistryFile, AFileThatIsNoRegistryIsSetAsideAndANewOneStarted)
{
    // Each text fails at a different point of Parse. The empty file never reaches a header; the
    // one cut short has a last line without its line feed; 070 is an odd number of hex digits;
    // 99999999999 has 11 digits where a type may have 10; and a value or a class before any key
    // has nothing to belong to.
    const struct {
        const char* what;
        // A std::string, because the last case holds a zero byte. Its length is given as 25: 20
        // for the header, 1 for its line feed and 4 for the bytes after it.
        std::string text;
    } cases[] = {
        {"another program's file", "[Settings]\nvolume=3\n"},
        {"an empty file", ""},
        {"another version", "GAMELAYER REGISTRY 2\n[HKCU\\Software\\Test]\n\"Level\"=4:07000000\n"},
        {"cut short", "GAMELAYER REGISTRY 1\n[HKCU\\Software\\Test]\n\"Level\"=4:07000"},
        {"odd hex digits", "GAMELAYER REGISTRY 1\n[HKCU\\Software\\Test]\n\"Level\"=4:070\n"},
        {"a value before any key", "GAMELAYER REGISTRY 1\n\"Level\"=4:07000000\n"},
        {"a bad escape", "GAMELAYER REGISTRY 1\n[HKCU\\Software\\T%zz]\n"},
        {"a class before any key", "GAMELAYER REGISTRY 1\n!class=Game\n"},
        {"a class with a bad escape", "GAMELAYER REGISTRY 1\n[HKCU\\Software\\Test]\n!class=%z\n"},
        {"an empty key name", "GAMELAYER REGISTRY 1\n[HKCU\\\\Test]\n"},
        {"a type too large",
         "GAMELAYER REGISTRY 1\n[HKCU\\Software\\Test]\n\"L\"=99999999999:00\n"},
        {"binary garbage", std::string("GAMELAYER REGISTRY 1\n\x00\xff\x01\n", 25)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFolder();
        WriteFile(file, c.text);
        // Removes the file set aside in the round before, so that the comparison below can succeed
        // only with this round's.
        unlink((file + ".bad").c_str());
        platform_testing::Reset();
        ::testing::internal::CaptureStderr();
        // The first registry call after the Reset, so the file is read here, inside the capture of
        // standard error. Some of the texts do hold a \"Level\" of 7, yet one bad line discards
        // the whole tree, not just the part after it.
        EXPECT_EQ(Number("Level"), ~0u) << "nothing of it is taken";
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(file), std::string::npos) << said;
        EXPECT_EQ(Read(file + ".bad"), c.text) << "set aside as it was";
        // The damaged file was moved away, so this save puts a new one in its place, and the Reset
        // shows that it can be read.
        ASSERT_EQ(SetNumber("Level", 3), ERROR_SUCCESS) << "a new registry";
        platform_testing::Reset();
        EXPECT_EQ(Number("Level"), 3u);
    }
}

TEST_F(RegistryFile, ATooLargeFileOrOneThatIsNoRegularFileIsSetAside)
{
    MakeFolder();
    {
        std::ofstream out(file, std::ios::binary);
        out << "GAMELAYER REGISTRY 1\n[HKCU\\Software\\Test]\n";
        // Each line is 6 + 2000 + 1 = 2007 bytes and holds a value of 1000 bytes, so the loop
        // stops less than one line past the limit. The stream lives in a block of its own so that
        // it is closed and flushed before the registry reads the file.
        std::string line = "\"v\"=3:" + std::string(2 * 1000, '0') + "\n";
        while (static_cast<size_t>(out.tellp()) <= platform_advapi32::kMaxFileSize) out << line;
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Number("v"), ~0u);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("too large"), std::string::npos) << said;
    struct stat st {};
    EXPECT_EQ(stat((file + ".bad").c_str(), &st), 0);

    // mkfifo fails where the name is taken. The large file should be gone already, and unlink then
    // does no harm.
    unlink(file.c_str());
    // Load opens with O_NONBLOCK, so opening a pipe that has no writer returns at once, and the
    // check of the file's type then turns it away before any read.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);  // a reader would wait on it forever
    platform_testing::Reset();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Number("v"), ~0u);
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    ASSERT_EQ(SetNumber("v", 1), ERROR_SUCCESS);
    platform_testing::Reset();
    EXPECT_EQ(Number("v"), 1u);
}

// A folder where the new file would go stands for any write that fails (a full disk, a folder
// made read-only), and holds for root too.
TEST_F(RegistryFile, AFileThatCannotBeWrittenKeepsTheChangesAndSaysSoOnce)
{
    ASSERT_EQ(SetNumber("Before", 1), ERROR_SUCCESS);
    std::string before = Read(file);
    // Save opens this name for writing, which fails for a folder, so it returns false before it
    // touches the real file.
    ASSERT_EQ(mkdir((file + ".new").c_str(), 0700), 0);
    ::testing::internal::CaptureStderr();
    // The caller sees success although the save failed, because the change did take effect in
    // memory. The second change fails to save as well but adds no second line to standard error.
    EXPECT_EQ(SetNumber("During", 2), ERROR_SUCCESS);
    EXPECT_EQ(SetNumber("During", 3), ERROR_SUCCESS);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(Number("During"), 3u) << "kept in memory";
    EXPECT_EQ(Read(file), before) << "the file as it was, whole";
    ASSERT_EQ(rmdir((file + ".new").c_str()), 0);
    // Save writes the whole tree each time and not just what changed, so this one carries
    // \"During\" to the file along with \"After\".
    ASSERT_EQ(SetNumber("After", 4), ERROR_SUCCESS);
    platform_testing::Reset();
    EXPECT_EQ(Number("During"), 3u) << "written with the next change";
    EXPECT_EQ(Number("After"), 4u);
}

}  // namespace
