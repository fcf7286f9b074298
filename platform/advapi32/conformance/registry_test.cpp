// The registry: keys made, opened, listed and deleted, values of each type written and read
// with Windows' sizes and errors, the access rights of a handle. Each test works below a key
// of its own under HKEY_CURRENT_USER\Software and deletes it at the end.
#include <windows.h>

#include "support/conformance.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
// The Linux build keeps the registry under XDG_CONFIG_HOME: a folder of this run's own.
class PrivateConfigFolder : public ::testing::Environment {
public:
    // Runs once, before the first test, because googletest sets up global environments ahead of
    // the tests. The variable has to hold an absolute path: RegistryPath takes XDG_CONFIG_HOME
    // only when it begins with '/' and otherwise falls back to .config under HOME, which would mix
    // the tests' keys with the user's own.
    void SetUp() override
    {
        // mkdtemp writes the name it picks over the six X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/registry_conformance_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    void TearDown() override
    {
        // The quotes keep the path one word for the shell. The name holds no quote itself, being
        // the fixed pattern with letters and digits in place of the X's.
        std::string command = "rm -rf '" + folder_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

private:
    std::string folder_;
};
// Registers the environment while static variables are initialized, so it is in place before main
// starts the tests. googletest owns the object from here on and deletes it, so nothing in this
// program may.
const auto* const kConfig = ::testing::AddGlobalTestEnvironment(new PrivateConfigFolder);
#endif

// A handle that no call returned. The step through uintptr_t gives the number the width of a
// pointer before the cast.
const HKEY kBadKey = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234));

// Deletes a key and all below it, children first, because RegDeleteKeyA refuses a key that still
// has a subkey. A key that cannot be opened, such as one that does not exist, is passed over
// quietly, so SetUp can call this without knowing whether anything is there.
void DeleteTree(HKEY parent, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    // A key name has at most 255 characters, so this holds the longest one with its zero.
    char child[256];
    for (;;) {
        // The call replaces the buffer's size with the length of the name, so it is set anew each
        // round. Left alone, a first child \"ab\" would leave a size of 2 for the next name.
        DWORD size = sizeof child;
        // The index stays 0 because each deletion moves the remaining children up. With A, B and
        // C, a rising index would delete A, then find C at index 1 and leave B behind, and the
        // parent could not be deleted.
        if (RegEnumKeyExA(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        DeleteTree(key, child);
    }
    // The handle is closed before its key is deleted, so that none is left open on a deleted key.
    RegCloseKey(key);
    RegDeleteKeyA(parent, name);
}

// Gives each test an empty key of its own, open with all rights, and checks afterwards that it can
// be removed. The tests build everything below this key, so they do not depend on each other or on
// their order.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name makes the path unique: DeletingKeysAndValues works below
        // Software\\gamelayer_conformance_DeletingKeysAndValues.
        name = std::string("Software\\gamelayer_conformance_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that stopped before TearDown leaves its key behind. Without this the creation
        // below would report an existing key, and old subkeys and values would upset the tests
        // that count and list them.
        DeleteTree(HKEY_CURRENT_USER, name.c_str());
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                  &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    }
    // The test's handle is closed first, then the tree deleted. DeleteTree reports nothing, so the
    // open that follows is what shows the deletion worked.
    void TearDown() override
    {
        RegCloseKey(key);
        DeleteTree(HKEY_CURRENT_USER, name.c_str());
        HKEY gone = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, KEY_READ, &gone),
                  ERROR_FILE_NOT_FOUND);
    }
    // Opens or makes a key below the test's own, with all rights. The caller has to close the
    // handle. A failure is recorded but does not stop the test, and the result is then null unless
    // the call set it.
    HKEY Create(const char* subKey, DWORD* disposition = nullptr)
    {
        HKEY made = nullptr;
        EXPECT_EQ(RegCreateKeyExA(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &made, disposition),
                  ERROR_SUCCESS)
            << subKey;
        return made;
    }
    std::string name;
    HKEY key = nullptr;
};

TEST_F(Registry, KeysAreMadeWithTheirPathAndFoundWithoutRegardToCase)
{
    DWORD disposition = 0;
    // One call makes all three levels. The disposition speaks of the last key in the path, so the
    // second call, with the same path in other case, reports an existing key.
    HKEY deep = Create("One\\Two\\Three", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY) << "the parts between made too";
    HKEY again = Create("ONE\\two\\THREE", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_NE(again, deep) << "a handle of its own";
    // Two handles to one key differ, so comparing handles cannot show that a path led to the same
    // key. This number, written once through the first handle, serves as the mark that each
    // successful open below must read back.
    DWORD value = 0x12345678;
    ASSERT_EQ(RegSetValueExA(deep, "Value", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
              ERROR_SUCCESS);
    RegCloseKey(deep);
    RegCloseKey(again);

    const struct {
        const char* path;
        LONG result;
    } opens[] = {
        {"one\\TWO\\three", ERROR_SUCCESS},
        {"One\\Two\\Three\\", ERROR_SUCCESS},  // a trailing backslash
        {"One\\\\Two\\Three", ERROR_SUCCESS},  // an empty part is skipped
        {"One\\Two\\Four", ERROR_FILE_NOT_FOUND},
        {"\\One\\Two\\Three", ERROR_BAD_PATHNAME},
    };
    for (const auto& o : opens) {
        SCOPED_TRACE(o.path);
        HKEY opened = nullptr;
        EXPECT_EQ(RegOpenKeyExA(key, o.path, 0, KEY_READ, &opened), o.result);
        // A refused open gives no handle to read through or to close.
        if (o.result != ERROR_SUCCESS) continue;
        DWORD read = 0, size = sizeof read;
        EXPECT_EQ(RegQueryValueExA(opened, "value", nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(&read), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(read, value) << "the same key";
        RegCloseKey(opened);
    }
    HKEY same = nullptr;
    // This handle needs a close of its own, and closing it leaves the fixture's handle open for
    // TearDown.
    EXPECT_EQ(RegOpenKeyExA(key, nullptr, 0, KEY_READ, &same), ERROR_SUCCESS)
        << "no subkey: the key itself";
    EXPECT_NE(same, key);
    RegCloseKey(same);
    HKEY made = nullptr;
    // The path lies outside the test's own key, where TearDown would not remove it, so the call
    // has to fail without making anything. That is also why no close follows.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "\\Software\\gamelayer_conformance_lead", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr),
              ERROR_BAD_PATHNAME);
}

TEST_F(Registry, BadHandlesGiveErrorInvalidHandle)
{
    HKEY result = nullptr;
    DWORD value = 1, size = sizeof value;
    BYTE* data = reinterpret_cast<BYTE*>(&value);
    // The calls run while the array is filled, in the order of its rows, and the loop below only
    // compares the results. A bad handle has to be reported ahead of anything else, even where the
    // named key or value does not exist either.
    const struct {
        const char* what;
        LONG result;
    } cases[] = {
        {"RegOpenKeyExA", RegOpenKeyExA(kBadKey, "Software", 0, KEY_READ, &result)},
        {"RegCreateKeyExA",
         RegCreateKeyExA(kBadKey, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr)},
        {"RegSetValueExA", RegSetValueExA(kBadKey, "v", 0, REG_DWORD, data, 4)},
        {"RegQueryValueExA", RegQueryValueExA(kBadKey, "v", nullptr, nullptr, data, &size)},
        {"RegDeleteValueA", RegDeleteValueA(kBadKey, "v")},
        {"RegDeleteKeyA", RegDeleteKeyA(kBadKey, "v")},
        {"RegCloseKey", RegCloseKey(kBadKey)},
        {"RegCloseKey(null)", RegCloseKey(nullptr)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, ERROR_INVALID_HANDLE);
    }
    // A handle that was valid once is a different case from a made-up one: after the close it has
    // to be refused both by a second close and by a write.
    HKEY closed = Create("Closed");
    EXPECT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE) << "closed once only";
    EXPECT_EQ(RegSetValueExA(closed, "v", 0, REG_DWORD, data, 4), ERROR_INVALID_HANDLE);
    // A predefined root is not used up by closing it. The open on the next line shows that it
    // still works.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS) << "a root closes and stays";
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &result), ERROR_SUCCESS);
    RegCloseKey(result);
}

TEST_F(Registry, ValuesKeepTheirTypeAndBytesAndGiveTheSizeTheyNeed)
{
    const DWORD dword = 0xCAFEF00D;
    const BYTE binary[5] = {0, 1, 0xFE, 0xFF, 0x80};
    const char text[] = "\xcf\xf0\xe8\xe2\xe5\xf2 world";  // Привет, Windows-1251
    // The literal's own closing zero counts too: 3 + 1 + 3 + 1 + 1 = 9 bytes, so the list ends in
    // the two zeros that REG_MULTI_SZ calls for.
    const char multi[] = "one\0two\0";
    // The rows cover data with zero bytes and high bytes, no data at all, and a type number with
    // no predefined name holding three bytes of a DWORD. Type and size have to come back as given,
    // not corrected. All are written before any is read, so a write that disturbed an earlier
    // value would show.
    const struct {
        const char* name;
        DWORD type;
        const void* data;
        DWORD size;
    } cases[] = {
        {"Dword", REG_DWORD, &dword, 4},
        {"Binary", REG_BINARY, binary, sizeof binary},
        {"Empty", REG_BINARY, nullptr, 0},
        {"Text", REG_SZ, text, sizeof text},
        {"Multi", REG_MULTI_SZ, multi, sizeof multi},
        {"Odd type", 12345, &dword, 3},
    };
    for (const auto& c : cases)
        ASSERT_EQ(RegSetValueExA(key, c.name, 0, c.type, static_cast<const BYTE*>(c.data), c.size),
                  ERROR_SUCCESS)
            << c.name;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD type = 0, size = 0;
        // With a size but no buffer the call is a question, and answers with success.
        // ERROR_MORE_DATA is kept for a buffer that is there but too small, as tried below.
        EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.size) << "no buffer: the size it needs";
        // Four spare bytes filled with a mark. For the DWORD the buffer has 8 bytes, 4 are
        // written, and byte 4 still has to be 0xAA.
        std::vector<BYTE> read(c.size + 4, 0xAA);
        size = static_cast<DWORD>(read.size());
        EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, read.data(), &size), ERROR_SUCCESS);
        EXPECT_EQ(size, c.size);
        // The empty value's row has a null pointer, which memcmp may not be given even for a
        // length of 0.
        if (c.size) {
            EXPECT_EQ(std::memcmp(read.data(), c.data, c.size), 0);
        }
        EXPECT_EQ(read[c.size], 0xAA) << "nothing written past the data";
        // The buffer below is one byte shorter than the data. A size of 0 minus 1 would wrap round
        // to the largest DWORD, and a size of 1 would leave a buffer of no bytes, whose pointer
        // may be null and so turn the call into a question for the size.
        if (c.size < 2) continue;
        std::vector<BYTE> small(c.size - 1, 0xAA);
        size = static_cast<DWORD>(small.size());
        EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, small.data(), &size),
                  ERROR_MORE_DATA);
        EXPECT_EQ(size, c.size) << "too small: the size it needs";
    }
    DWORD size = 4, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "DWORD", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS)
        << "names without regard to case; the type alone";
    EXPECT_EQ(type, REG_DWORD);
    BYTE buffer[16];
    // Without a size the call cannot know how much the buffer holds, so it has to refuse. With
    // neither buffer nor size, as just above, it answers with the type.
    EXPECT_EQ(RegQueryValueExA(key, "Dword", nullptr, nullptr, buffer, nullptr),
              ERROR_INVALID_PARAMETER)
        << "a buffer without its size";
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, buffer, &size),
              ERROR_FILE_NOT_FOUND);
    // A null pointer is accepted for zero bytes, as in the \"Empty\" row, but not where four bytes
    // are to be read from it.
    EXPECT_EQ(RegSetValueExA(key, "Null", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
    EXPECT_EQ(RegQueryValueExA(key, "Null", nullptr, nullptr, buffer, &size), ERROR_FILE_NOT_FOUND)
        << "the refused value was not made";
}

TEST_F(Registry, TheDefaultValueAndStringsStoredWithoutTheirZero)
{
    // The size of 4 counts the zero after \"def\", so this string is stored complete and reads
    // back as 4 bytes, with nothing added.
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("def"), 4),
              ERROR_SUCCESS);
    char text[16] = {};
    DWORD size = sizeof text;
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS)
        << "null and \"\" name the default value";
    EXPECT_STREQ(text, "def");
    EXPECT_EQ(size, 4u);

    // A string written without its zero reads with one.
    ASSERT_EQ(RegSetValueExA(key, "Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>("hello"), 5),
              ERROR_SUCCESS);
    // Filled with 'x' so that the zero ending the string has to come from the call and cannot be
    // left over from the array's initial zeros.
    std::memset(text, 'x', sizeof text);
    size = sizeof text;
    EXPECT_EQ(RegQueryValueExA(key, "Bare", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    // Five bytes were stored and a zero is added on reading, so the size is 5 + 1 = 6.
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(text, "hello");
    // Room for the five stored bytes but not for the added zero: the call has to refuse and ask
    // for 6.
    size = 5;
    EXPECT_EQ(RegQueryValueExA(key, "Bare", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
}

TEST_F(Registry, AHandleHasOnlyTheRightsItWasOpenedWith)
{
    DWORD value = 7, size = sizeof value;
    BYTE* data = reinterpret_cast<BYTE*>(&value);
    ASSERT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, data, 4), ERROR_SUCCESS);
    HKEY reading = nullptr, writing = nullptr;
    // The fixture's handle has all rights on this same key. These two are opened with fewer, so
    // what they may do has to follow from the handle, not from the key.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, KEY_READ, &reading), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, KEY_SET_VALUE, &writing),
              ERROR_SUCCESS);
    // KEY_READ includes the right to query values but not to set them, and deleting a value counts
    // as setting. KEY_SET_VALUE is the reverse: it writes but cannot read back.
    EXPECT_EQ(RegSetValueExA(reading, "v", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(reading, "v"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegQueryValueExA(reading, "v", nullptr, nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(writing, "v", nullptr, nullptr, data, &size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegSetValueExA(writing, "w", 0, REG_DWORD, data, 4), ERROR_SUCCESS);
    RegCloseKey(reading);
    RegCloseKey(writing);
}

TEST_F(Registry, DeletingKeysAndValues)
{
    HKEY parent = Create("Parent");
    HKEY child = Create("Parent\\Child");
    DWORD value = 1, size = sizeof value;
    BYTE* data = reinterpret_cast<BYTE*>(&value);
    ASSERT_EQ(RegSetValueExA(child, "v", 0, REG_DWORD, data, 4), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(child, "missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(child, "V"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(child, "v", nullptr, nullptr, data, &size), ERROR_FILE_NOT_FOUND);
    // The refusal has to leave both keys in place, since the calls below still delete the child
    // and then the parent.
    EXPECT_EQ(RegDeleteKeyA(key, "Parent"), ERROR_ACCESS_DENIED) << "it has a subkey";
    EXPECT_EQ(RegDeleteKeyA(key, "Parent\\Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(key, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKeyA(key, "PARENT\\child"), ERROR_SUCCESS);
    // The handle outlives its key. It is still a valid handle, so the error is ERROR_KEY_DELETED
    // and not ERROR_INVALID_HANDLE, and it must still be closed, which has to succeed.
    EXPECT_EQ(RegSetValueExA(child, "v", 0, REG_DWORD, data, 4), ERROR_KEY_DELETED)
        << "a handle still open on the deleted key";
    EXPECT_EQ(RegQueryValueExA(child, "v", nullptr, nullptr, data, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
    // An empty name is not the same as a null one, which was refused above. It works now because
    // the child is gone and the parent has no subkey left.
    EXPECT_EQ(RegDeleteKeyA(parent, ""), ERROR_SUCCESS) << "\"\": the handle's own key";
    EXPECT_EQ(RegSetValueExA(parent, "v", 0, REG_DWORD, data, 4), ERROR_KEY_DELETED);
    RegCloseKey(parent);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExA(key, "Parent", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, SubkeysAndValuesAreListedByName)
{
    // Subkeys and values are made out of alphabetical order, so a listing in the order of creation
    // would fail the comparison at the end.
    for (const char* sub : {"beta", "Alpha", "gamma"}) RegCloseKey(Create(sub));
    DWORD value = 3;
    for (const char* valueName : {"zeta", "Eta", "theta"})
        RegSetValueExA(key, valueName, 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
    std::vector<std::string> keys, values;
    char name[64];
    DWORD size = 0;
    for (DWORD i = 0;; ++i) {
        // The size goes in as the buffer's room and comes out as the name's length, so each round
        // has to set it again.
        size = sizeof name;
        LONG result = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        // Only this result ends the list. Another error fails the test instead of passing for a
        // shorter list.
        if (result == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        EXPECT_EQ(size, std::strlen(name)) << "the length without the zero";
        keys.push_back(name);
    }
    for (DWORD i = 0;; ++i) {
        size = sizeof name;
        DWORD type = 0, read = 0, readSize = sizeof read;
        LONG result = RegEnumValueA(key, i, name, &size, nullptr, &type,
                                    reinterpret_cast<BYTE*>(&read), &readSize);
        if (result == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        EXPECT_EQ(type, REG_DWORD);
        EXPECT_EQ(read, value);
        values.push_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(values, (std::vector<std::string>{"Eta", "theta", "zeta"}));
    size = 3;
    EXPECT_EQ(RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA)
        << "no room for Alpha and its zero";
}

}  // namespace

TEST_F(Registry, InfoCountsSubkeysAndValuesAndTheirLongestNames)
{
    // None of the answers expected below is 77, so a count that the call left untouched cannot
    // pass for a correct zero.
    DWORD subKeys = 77, longestKey = 77, longestClass = 77, values = 77, longestName = 77,
          largest = 77, security = 77;
    FILETIME written{};
    char className[32] = "unchanged";
    DWORD classSize = sizeof className;
    ASSERT_EQ(RegQueryInfoKeyA(key, className, &classSize, nullptr, &subKeys, &longestKey,
                               &longestClass, &values, &longestName, &largest, &security, &written),
              ERROR_SUCCESS);
    EXPECT_STREQ(className, "");
    EXPECT_EQ(classSize, 0u);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(longestKey, 0u);
    EXPECT_EQ(values, 0u);
    EXPECT_EQ(longestName, 0u);
    EXPECT_EQ(largest, 0u);
    // The two halves joined with OR are zero only when both are, which would mean that no time was
    // given.
    EXPECT_NE(written.dwLowDateTime | written.dwHighDateTime, 0u) << "the key's creation";

    HKEY child = nullptr;
    // A writable array, since the class parameter is a pointer to non-const characters.
    char childClass[] = "GameClass";
    ASSERT_EQ(RegCreateKeyExA(key, "ab", 0, childClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &child, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(Create("Longer Name"));
    const DWORD number = 1;
    RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    RegSetValueExA(key, "A much longer name", 0, REG_SZ, reinterpret_cast<const BYTE*>("hello"), 6);
    // The default value has an empty name, so it adds to the count but not to the longest name,
    // which is the 18 characters of \"A much longer name\". Its 12 bytes are the largest data
    // here.
    RegSetValueExA(key, "", 0, REG_BINARY, reinterpret_cast<const BYTE*>("abcdefghijkl"), 12);
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, &longestClass,
                               &values, &longestName, &largest, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    EXPECT_EQ(longestKey, 11u) << "\"Longer Name\", without its zero";
    EXPECT_EQ(longestClass, 9u) << "\"GameClass\"";
    EXPECT_EQ(values, 3u) << "the default value counts";
    EXPECT_EQ(longestName, 18u);
    // A lower bound, so an answer above the 12 bytes stored passes too.
    EXPECT_GE(largest, 12u) << "room for the largest value's data";
    EXPECT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS)
        << "every answer is optional";

    // The class given when the key was made, read back through a handle opened later.
    RegCloseKey(child);
    ASSERT_EQ(RegOpenKeyExA(key, "AB", 0, KEY_READ, &child), ERROR_SUCCESS);
    classSize = sizeof className;
    ASSERT_EQ(RegQueryInfoKeyA(child, className, &classSize, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(className, "GameClass");
    EXPECT_EQ(classSize, 9u);
    char name[16];
    DWORD nameSize = sizeof name;
    classSize = sizeof className;
    // The buffer still holds \"GameClass\" from the query above. Overwriting it makes sure that
    // the class checked next comes from the listing.
    std::strcpy(className, "unchanged");
    // Index 0 is \"ab\", which sorts before \"Longer Name\".
    ASSERT_EQ(RegEnumKeyExA(key, 0, name, &nameSize, nullptr, className, &classSize, &written),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "ab");
    EXPECT_STREQ(className, "GameClass");
    EXPECT_NE(written.dwLowDateTime | written.dwHighDateTime, 0u);
    EXPECT_EQ(RegQueryInfoKeyA(child, className, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER)
        << "a class buffer without its size";
    RegCloseKey(child);

    EXPECT_EQ(RegQueryInfoKeyA(kBadKey, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
}

TEST_F(Registry, InfoTimeFollowsChangesOfValues)
{
    // Joins the two halves into one number so that times compare with a plain '>'. The unit is 100
    // nanoseconds, so the 30 ms pauses below are 300,000 units.
    auto Written = [this] {
        FILETIME at{};
        EXPECT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, &at),
                  ERROR_SUCCESS);
        return (static_cast<unsigned long long>(at.dwHighDateTime) << 32) | at.dwLowDateTime;
    };
    unsigned long long made = Written();
    // The system clock may advance in steps of about 16 ms. Without a pause longer than that, two
    // changes could carry the same time and the strict comparison would fail.
    Sleep(30);
    const DWORD number = 5;
    RegSetValueExA(key, "score", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    unsigned long long set = Written();
    EXPECT_GT(set, made) << "a value written";
    Sleep(30);
    RegDeleteValueA(key, "score");
    EXPECT_GT(Written(), set) << "a value deleted";
}

TEST_F(Registry, InfoNeedsTheRightToQueryValues)
{
    HKEY setOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, KEY_SET_VALUE, &setOnly),
              ERROR_SUCCESS);
    DWORD values = 0;
    // The handle has KEY_SET_VALUE alone, and even a plain count of values needs KEY_QUERY_VALUE.
    // The call stands outside the block below, which holds just the check of its result.
    LONG result = RegQueryInfoKeyA(setOnly, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   &values, nullptr, nullptr, nullptr, nullptr);
    KNOWN_DIFFERENCE_WINE("RegQueryInfoKeyA function (winreg.h)",
                          "Wine answers a handle opened without KEY_QUERY_VALUE")
    {
        EXPECT_EQ(result, ERROR_ACCESS_DENIED);
    }
    RegCloseKey(setOnly);
}
