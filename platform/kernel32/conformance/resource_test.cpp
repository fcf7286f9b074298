// The program's resources, compiled from resources/test.rc into this test program: strings,
// raw data by number and by name, languages, a bitmap and an icon, and the errors of a
// resource that is not there. Wine runs these in a Russian locale (tools/wine-run.sh), whose
// language and code page the Linux platform takes as its own.
#include "resources/resources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Null asks for the module of the running program, which is where the compiled script is linked.
// The handle carries no reference of its own, so nothing here releases it.
HMODULE Program() { return GetModuleHandleA(nullptr); }

// Finds, loads and locks a resource, then copies it out, so callers hold plain bytes with no tie
// to the module. A resource that is not found and one of zero length both come back as an empty
// vector; tests that must tell them apart check the size or call FindResourceA themselves.
std::vector<unsigned char> Bytes(LPCSTR name, LPCSTR type)
{
    HRSRC found = FindResourceA(Program(), name, type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(Program(), found);
    const auto* data = static_cast<const unsigned char*>(LockResource(loaded));
    if (!data) return {};
    // The size belongs to the HRSRC from the find, not to the loaded handle, so both have to be
    // kept until here.
    return std::vector<unsigned char>(data, data + SizeofResource(Program(), found));
}

// Built from a range rather than a C string, so zero bytes inside the data are kept and compared.
std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(Resources, StringsComeInTheAnsiCodePage)
{
    struct Case {
        UINT id;
        const char* text;
    };
    // String tables are stored in blocks of sixteen, block id / 16 + 1 and entry id % 16. Number 1
    // is entry 1 of block 1, 17 is entry 1 of block 2, 40 is entry 8 of block 3 and 51 is entry 3
    // of block 4, so the cases reach four different blocks.
    const Case cases[] = {
        {IDS_GREETING, "Hello, resources"},
        {IDS_SECOND_BLOCK, "seventeen"},             // a later block of sixteen
        {IDS_CYRILLIC, "\xcf\xf0\xe8\xe2\xe5\xf2"},  // Windows-1251
        {IDS_LONG, "0123456789abcdefghij"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        char buffer[64];
        // With no zero in the buffer beforehand, the one that ends the string has to come from
        // LoadStringA.
        std::memset(buffer, 'x', sizeof buffer);
        int length = LoadStringA(Program(), c.id, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), c.text);
        // The result counts characters without the terminator: 9 for "seventeen".
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
    }
}

TEST(Resources, ALongStringIsCutToTheBufferWithItsTerminator)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // A size of 5 leaves room for four characters and the zero at buffer[4]. That makes buffer[5]
    // the first byte outside the size given, though still inside the array, so it can be read to
    // see whether it was touched.
    EXPECT_EQ(LoadStringA(Program(), IDS_LONG, buffer, 5), 4);
    EXPECT_STREQ(buffer, "0123");
    EXPECT_EQ(buffer[5], 'x') << "nothing written past the buffer";
}

TEST(Resources, AnEmptyOrMissingStringGivesNothing)
{
    // Three ways to have no text: number 50 is the empty string, number 2 shares a block with the
    // greeting, and 999 falls in block 63, far from the header's other string numbers.
    for (UINT id : {UINT(IDS_EMPTY), UINT(IDS_GREETING + 1), UINT(999)}) {
        SCOPED_TRACE(id);
        // Old text in the buffer shows that the call writes a terminator even when it returns 0.
        char buffer[8] = "old";
        EXPECT_EQ(LoadStringA(Program(), id, buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, "");
    }
}

TEST(Resources, RawDataByNumberAndByNameWithoutRegardToCase)
{
    std::vector<unsigned char> level = Bytes(MAKEINTRESOURCEA(ID_LEVEL), RT_RCDATA);
    // 768 bytes of pattern and a tail of 4, 772 in all. The check is fatal because the loop below
    // indexes up to 767.
    ASSERT_EQ(level.size(), 3 * 256 + 4u);
    // The pattern counts 0 to 255 three times over, so level[300] must be 44. Every byte value
    // occurs, which would expose any translation of text or line ends.
    for (size_t i = 0; i < 3 * 256; ++i) ASSERT_EQ(level[i], i % 256) << i;
    // The tail starts with a zero byte, so its length of 4 has to be given; without it the
    // expected string would be empty.
    EXPECT_EQ(Text(level).substr(3 * 256), std::string("\0end", 4));
    EXPECT_EQ(Bytes("#300", RT_RCDATA), level) << "\"#300\" names the number 300";

    const std::string intro = std::string("abc") + '\x01' + '\x02';
    for (const char* name : {"intro", "INTRO", "Intro"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Text(Bytes(name, RT_RCDATA)), intro);
    }
}

TEST(Resources, ALanguageIsChosenAsAsked)
{
    // Gives the data, or "error" and the code when the find fails, so that both outcomes compare
    // as strings. The last error is read in the failing branch, before another resource call can
    // replace it.
    auto inLanguage = [](LPCSTR name, WORD language) {
        HRSRC found = FindResourceExA(Program(), RT_RCDATA, name, language);
        if (!found) return std::string("error ") + std::to_string(GetLastError());
        const auto* data = static_cast<const char*>(LockResource(LoadResource(Program(), found)));
        return std::string(data, SizeofResource(Program(), found));
    };
    // MAKELANGID puts the sublanguage above the ten bits of the primary language: US English is
    // 0x0409, Russian 0x0419 and German 0x0407.
    const WORD english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    const WORD russian = MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT);
    const WORD german = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
    EXPECT_EQ(inLanguage("greeting", english), "english");
    EXPECT_EQ(inLanguage("greeting", russian), "russian");
    EXPECT_EQ(inLanguage("greeting", german), "error 1815");  // ERROR_RESOURCE_LANG_NOT_FOUND
    EXPECT_EQ(Text(Bytes("greeting", RT_RCDATA)), "russian")
        << "the user's language first (the platform's is Russian, as Wine's here)";
    EXPECT_EQ(Text(Bytes("onlyrussian", RT_RCDATA)), "ru") << "any language when only one";
}

TEST(Resources, AMissingResourceNamesWhatIsMissing)
{
    struct Case {
        LPCSTR name;
        LPCSTR type;
        DWORD error;
    };
    // The type is looked up before the name: "intro" exists as raw data, yet asking for it as a
    // message table reports the type. 301 is one past a number that exists, and "#30x" is not a
    // whole number after its sign, so it finds nothing either.
    const Case cases[] = {
        {"intro", RT_MESSAGETABLE, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"outro", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEA(301), RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"#30x", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Clears any earlier code, so the value read below has to come from this find.
        SetLastError(0);
        EXPECT_EQ(FindResourceA(Program(), c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(Resources, ABitmapIsItsFileWithoutTheFileHeader)
{
    std::vector<unsigned char> bitmap = Bytes(MAKEINTRESOURCEA(ID_BITMAP_THREE), RT_BITMAP);
    // A header of 40 bytes and two rows of 12, each row a multiple of four bytes as DIB rows must
    // be: 64 in all. With the 14-byte file header still in front it would be 78.
    ASSERT_EQ(bitmap.size(), 40u + 2 * 12);
    EXPECT_EQ(bitmap[0], 40) << "a BITMAPINFOHEADER first";
    // Byte 4 is the low byte of the little-endian width that follows the four-byte header size.
    EXPECT_EQ(bitmap[4], 3) << "its width";
    EXPECT_EQ(Bytes("namedbitmap", RT_BITMAP), bitmap);
}

// A bitmap resource made into a bitmap: its size, and its pixels top row first.
TEST(Resources, BitmapsLoadFromTheScriptAsBitmapsAndDibSections)
{
    // All four bitmaps are made while this table is filled, before the first check. The loop
    // deletes each one, so every entry has to be an object of its own.
    struct Case {
        const char* how;
        HBITMAP bitmap;
    } cases[] = {
        {"LoadBitmapA", LoadBitmapA(Program(), MAKEINTRESOURCEA(ID_BITMAP_THREE))},
        {"LoadBitmapA by name", LoadBitmapA(Program(), "NamedBitmap")},
        {"LoadImageA", static_cast<HBITMAP>(LoadImageA(Program(), MAKEINTRESOURCEA(ID_BITMAP_THREE),
                                                       IMAGE_BITMAP, 0, 0, 0))},
        {"LoadImageA as a DIB section",
         static_cast<HBITMAP>(LoadImageA(Program(), MAKEINTRESOURCEA(ID_BITMAP_THREE), IMAGE_BITMAP,
                                         0, 0, LR_CREATEDIBSECTION))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_NE(c.bitmap, nullptr);
        BITMAP info{};
        // GetObjectA returns the number of bytes it stored, so a full BITMAP is required before
        // its fields are read.
        ASSERT_EQ(GetObjectA(c.bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, 3);
        EXPECT_EQ(info.bmHeight, 2);
        // GetPixel reads through a device context, so the bitmap is first selected into a memory
        // one.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, c.bitmap);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "the file's last row is the top";
        EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0));
        EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 255));
        // The order matters: a bitmap still selected into a context cannot be deleted, so the old
        // one goes back first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(c.bitmap);
    }
    SetLastError(0);
    EXPECT_EQ(LoadBitmapA(Program(), MAKEINTRESOURCEA(ID_BITMAP_THREE + 1)), nullptr);
    EXPECT_NE(GetLastError(), 0u);
}

TEST(Resources, IconsComeFromTheScriptAndAMissingOneIsAnError)
{
    EXPECT_NE(LoadIconA(Program(), MAKEINTRESOURCEA(ID_ICON_HALVES)), nullptr);
    // LoadIconA hands out a shared icon, which is why no call here destroys it.
    EXPECT_EQ(LoadIconA(Program(), MAKEINTRESOURCEA(ID_ICON_HALVES)),
              LoadIconA(Program(), MAKEINTRESOURCEA(ID_ICON_HALVES)))
        << "one handle for one icon";
    SetLastError(0);
    EXPECT_EQ(LoadIconA(Program(), MAKEINTRESOURCEA(ID_ICON_HALVES + 1)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

TEST(Resources, LoadedDataStaysAndFreeingItIsHarmless)
{
    HRSRC found = FindResourceA(Program(), "intro", RT_RCDATA);
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = LoadResource(Program(), found);
    const void* first = LockResource(loaded);
    FreeResource(loaded);
    // Finds the same address after the free, since the data lies in the program's own image and
    // not in a block made by the load. Code may therefore keep such a pointer while the module
    // stays loaded.
    EXPECT_EQ(LockResource(LoadResource(Program(), found)), first);
    EXPECT_EQ(std::memcmp(first, "abc", 3), 0);
}

}  // namespace
