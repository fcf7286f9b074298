// Icon resources of the Linux platform: an embedded 32x32 16-colour .ico becomes the picture
// LoadIconA hands out, with its colour table and transparent mask.
#include "window_fixture.h"

#include "kernel32/kernel32_internal.h"
#include "support/res_file.h"
#include "user32/user32_internal.h"

#include <fstream>
#include <iterator>

namespace {

void Put16(std::vector<unsigned char>& v, unsigned x)
{
    v.push_back(x & 0xFF), v.push_back(x >> 8 & 0xFF);
}
void Put32(std::vector<unsigned char>& v, unsigned x) { Put16(v, x & 0xFFFF), Put16(v, x >> 16); }

// A 32x32 4-bit icon: colour index = (x / 2) % 16, rows bottom-up; the mask makes the top
// row's left 8 pixels transparent.
std::vector<unsigned char> MakeIcon()
{
    std::vector<unsigned char> file;
    Put16(file, 0), Put16(file, 1), Put16(file, 1);
    const unsigned dibSize = 40 + 16 * 4 + 32 * 16 + 32 * 4;
    file.push_back(32), file.push_back(32), file.push_back(16), file.push_back(0);
    Put16(file, 1), Put16(file, 4), Put32(file, dibSize), Put32(file, 22);
    Put32(file, 40), Put32(file, 32), Put32(file, 64), Put16(file, 1), Put16(file, 4);
    for (int i = 0; i < 6; ++i) Put32(file, 0);
    for (unsigned i = 0; i < 16; ++i)
        file.push_back(i * 16), file.push_back(255 - i * 16), file.push_back(i), file.push_back(0);
    for (int row = 0; row < 32; ++row)
        for (int x = 0; x < 32; x += 2)
            file.push_back(static_cast<unsigned char>(((x / 2) % 16) << 4 | ((x / 2) % 16)));
    for (int row = 0; row < 32; ++row) {
        bool top = row == 31;  // the last row stored is the top one
        file.push_back(top ? 0xFF : 0), file.push_back(0), file.push_back(0), file.push_back(0);
    }
    return file;
}

using Icons = WindowTest;

TEST_F(Icons, AnEmbeddedIconBecomesAnArgbPictureWithItsMask)
{
    static const std::vector<unsigned char> icon = MakeIcon();
    PlatformRegisterIcon(4101, icon.data(), icon.size());
    HICON handle = LoadIconA(instance, MAKEINTRESOURCEA(4101));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(4101)), nullptr)
        << "program icons need the instance";
    const platform_sdl::video::IconImage* picture = PlatformIconImage(handle);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 32);
    EXPECT_EQ(picture->height, 32);
    auto pixel = [&](int x, int y) {
        return picture->argb[static_cast<size_t>(y) * 32 + static_cast<size_t>(x)];
    };
    for (int x : {0, 7}) EXPECT_EQ(pixel(x, 0) >> 24, 0u) << "transparent at " << x << ",0";
    for (int y : {0, 1, 31}) {
        for (int x : {8, 9, 20, 31}) {
            if (y != 0 || x >= 8) {
                unsigned i = static_cast<unsigned>((x / 2) % 16);
                uint32_t expected =
                    0xFF000000u | i << 16 | (255 - i * 16) << 8 | i * 16;  // ARGB of entry i
                EXPECT_EQ(pixel(x, y), expected) << "at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(pixel(0, 1) >> 24, 0xFFu);

    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = instance;
    wc.hIcon = handle;
    wc.lpszClassName = "iconic";
    ASSERT_NE(RegisterClassA(&wc), 0);
    EXPECT_NE(CreateWindowExA(0, "iconic", "i", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr, instance,
                              nullptr),
              nullptr);
}

// A resource script's icon: a group entry naming an icon resource by number, as windres
// writes an .ico file's images.
TEST_F(Icons, AGroupIconOfTheResourceScriptGivesTheSamePictureAsItsFile)
{
    static const std::vector<unsigned char> file = MakeIcon();
    std::vector<unsigned char> group(file.begin(), file.begin() + 6 + 12);
    ResFile::Put16(group, 7);  // the image's id in place of its offset
    std::vector<unsigned char> image(file.begin() + 22, file.end());
    static const std::vector<unsigned char> res =
        ResFile().Add(3, 7, image).Add(14, "HALVES", group).Add(14, "BROKEN", {0, 0, 1, 0}).Bytes();
    PlatformRegisterResources(res.data(), res.size());
    PlatformRegisterIcon(4105, file.data(), file.size());

    HICON fromGroup = LoadIconA(instance, "Halves");
    ASSERT_NE(fromGroup, nullptr);
    EXPECT_EQ(LoadIconA(instance, "HALVES"), fromGroup) << "one handle for one group";
    const platform_sdl::video::IconImage* picture = PlatformIconImage(fromGroup);
    const platform_sdl::video::IconImage* expected =
        PlatformIconImage(LoadIconA(instance, MAKEINTRESOURCEA(4105)));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(picture->width, 32);
    EXPECT_EQ(picture->argb, expected->argb);
    EXPECT_EQ(LoadIconA(instance, "broken"), nullptr) << "a group of no images";
}

TEST_F(Icons, ANonIconFileGivesNoIcon)
{
    static const unsigned char junk[] = "not an icon at all, just text";
    PlatformRegisterIcon(4102, junk, sizeof junk);
    EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(4102)), nullptr);
    std::vector<unsigned char> cut = MakeIcon();
    cut.resize(cut.size() - 200);
    static const std::vector<unsigned char> truncated = cut;
    PlatformRegisterIcon(4103, truncated.data(), truncated.size());
    EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(4103)), nullptr) << "a truncated image";
}

TEST_F(Icons, TheProgramsOwnIconLoads)
{
    std::string source = __FILE__;
    std::string path = source.substr(0, source.find_last_of('/')) + "/../../res/starfield.ico";
    std::ifstream in(path, std::ios::binary);
    if (!in) GTEST_SKIP() << "no " << path;
    static const std::vector<unsigned char> icon((std::istreambuf_iterator<char>(in)),
                                                 std::istreambuf_iterator<char>());
    PlatformRegisterIcon(4104, icon.data(), icon.size());
    HICON handle = LoadIconA(instance, MAKEINTRESOURCEA(4104));
    ASSERT_NE(handle, nullptr);
    const platform_sdl::video::IconImage* picture = PlatformIconImage(handle);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 32);
    EXPECT_EQ(picture->height, 32);
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            opaque +=
                (picture->argb[static_cast<size_t>(y) * 32 + static_cast<size_t>(x)] >> 24) != 0;
    EXPECT_GT(opaque, 0) << "the icon shows something";
}

}  // namespace
