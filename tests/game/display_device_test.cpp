// The display device: mode and depth, surfaces under each placement, the palette file,
// presentation, restoring and teardown, against whatever DirectDraw the build runs on.
#include "app/shell.h"
#include "display/display.h"
#include "support/game_fixture.h"

#include <cstring>

namespace {

ULONG RefCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

DWORD Caps(LPDIRECTDRAWSURFACE7 surface)
{
    DDSCAPS2 caps = {};
    EXPECT_EQ(surface->GetCaps(&caps), DD_OK);
    return caps.dwCaps;
}

// A palette file: 54 header bytes, then entry i = (blue i, green 255 - i, red i ^ 0x55, 7).
std::vector<unsigned char> PaletteFile(size_t length = 1078)
{
    std::vector<unsigned char> bytes(length, 0xEE);
    for (size_t i = 0; i < 256 && 54 + 4 * i + 3 < length; ++i) {
        bytes[54 + 4 * i] = static_cast<unsigned char>(i);
        bytes[54 + 4 * i + 1] = static_cast<unsigned char>(255 - i);
        bytes[54 + 4 * i + 2] = static_cast<unsigned char>(i ^ 0x55);
        bytes[54 + 4 * i + 3] = 7;
    }
    return bytes;
}

class DisplayTest : public GameTest {
protected:
    void OpenObjectOnly()
    {
        ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<LPVOID*>(&pDirectDraw),
                                     IID_IDirectDraw7, nullptr),
                  DD_OK);
        ASSERT_EQ(pDirectDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    }
};

TEST_F(DisplayTest, DepthRuleAndColourKey)
{
    const struct {
        int wanted;
        WORD bits;
        DWORD key;
    } cases[] = {
        {24, 16, 63519}, {16, 16, 0xF81F}, {32, 32, 0xFF00FF}, {8, 8, 254}, {0, 16, 0xF81F}};
    PutFile("data\\palette.bmp", PaletteFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wanted depth " << c.wanted);
        ASSERT_TRUE(OpenDisplay(c.wanted));
        EXPECT_EQ(ScreenBits, c.bits);
        EXPECT_EQ(ColorKey, c.key);
        ASSERT_NE(pWorkSurface, nullptr);
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(pWorkSurface->GetSurfaceDesc(&desc), DD_OK);
        EXPECT_EQ(desc.dwWidth, 800u) << "the first argument is the width";
        EXPECT_EQ(desc.dwHeight, 600u);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, c.bits);
        ASSERT_NE(pProbeSurface, nullptr);
        ASSERT_NE(pBackBuffer, nullptr);
        if (c.bits == 8) {
            ASSERT_NE(pPalette, nullptr);
            LPDIRECTDRAWPALETTE attached = nullptr;
            ASSERT_EQ(pPrimary->GetPalette(&attached), DD_OK);
            EXPECT_EQ(attached, pPalette) << "the palette is attached to the primary surface";
            attached->Release();
        } else {
            EXPECT_EQ(pPalette, nullptr);
        }
        ReleaseDirectDraw();
        CloseGameWindow();
        ResetLayerState();
    }
}

TEST_F(DisplayTest, OffscreenPlacementFollowsSurfaceMemory)
{
    ASSERT_TRUE(OpenDisplay(16));
    const struct {
        int memory;
        bool made;
        DWORD where;
    } cases[] = {
        {1, true, DDSCAPS_SYSTEMMEMORY},
#ifdef _WIN32
        // Wine on a machine without 3D hardware has no video memory for off-screen surfaces.
        {2, false, 0},
        {3, true, DDSCAPS_SYSTEMMEMORY},
#else
        {2, true, DDSCAPS_VIDEOMEMORY},
        {3, true, DDSCAPS_VIDEOMEMORY},
#endif
        {0, false, 0},
        {4, false, 0},
        {-1, false, 0},
    };
    for (const auto& c : cases) {
        SurfaceMemory = c.memory;
        LPDIRECTDRAWSURFACE7 surface = CreateOffscreenSurface(48, 20);
        EXPECT_EQ(surface != nullptr, c.made) << "SurfaceMemory " << c.memory;
        if (!surface) continue;
        EXPECT_EQ(Caps(surface) & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY), c.where)
            << "SurfaceMemory " << c.memory;
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
        EXPECT_EQ(desc.dwWidth, 48u);
        EXPECT_EQ(desc.dwHeight, 20u);
        EXPECT_EQ(surface->Release(), 0u) << "the caller holds the only reference";
    }
}

TEST_F(DisplayTest, PaletteFileByteOrder)
{
    OpenObjectOnly();
    PutFile("pal.bmp", PaletteFile());
    pPalette = CreateDirectDrawPalette(pDirectDraw, "pal.bmp");
    ASSERT_NE(pPalette, nullptr);
    PALETTEENTRY read[256];
    ASSERT_EQ(pPalette->GetEntries(0, 0, 256, read), DD_OK);
    for (int i : {0, 1, 10, 128, 254, 255}) {
        EXPECT_EQ(PaletteEntries[i].peRed, i ^ 0x55) << "entry " << i;
        EXPECT_EQ(PaletteEntries[i].peGreen, 255 - i) << "entry " << i;
        EXPECT_EQ(PaletteEntries[i].peBlue, i) << "entry " << i;
        EXPECT_EQ(PaletteEntries[i].peFlags, 0) << "the fourth byte is dropped";
        EXPECT_EQ(read[i].peRed, PaletteEntries[i].peRed)
            << "entry " << i << " reached the palette";
        EXPECT_EQ(read[i].peBlue, PaletteEntries[i].peBlue)
            << "entry " << i << " reached the palette";
    }
}

TEST_F(DisplayTest, MissingPaletteFileStillReleasesTheOldPalette)
{
    OpenObjectOnly();
    PutFile("pal.bmp", PaletteFile());
    pPalette = CreateDirectDrawPalette(pDirectDraw, "pal.bmp");
    ASSERT_NE(pPalette, nullptr);
    LPDIRECTDRAWPALETTE old = pPalette;
    old->AddRef();
    EXPECT_EQ(CreateDirectDrawPalette(pDirectDraw, "missing.bmp"), nullptr);
    EXPECT_EQ(pPalette, nullptr);
    EXPECT_EQ(old->Release(), 0u) << "the palette held before was released";
}

TEST_F(DisplayTest, ShortPaletteFileGivesBlackForMissingEntries)
{
    OpenObjectOnly();
    PutFile("short.bmp", PaletteFile(54 + 4 * 10));
    pPalette = CreateDirectDrawPalette(pDirectDraw, "short.bmp");
    ASSERT_NE(pPalette, nullptr);
    EXPECT_EQ(PaletteEntries[9].peRed, 9 ^ 0x55);
    for (int i : {10, 11, 200, 255}) {
        EXPECT_EQ(PaletteEntries[i].peRed, 0) << "entry " << i;
        EXPECT_EQ(PaletteEntries[i].peGreen, 0) << "entry " << i;
        EXPECT_EQ(PaletteEntries[i].peBlue, 0) << "entry " << i;
    }
}

TEST_F(DisplayTest, ShowFrameCopiesTheWorkSurfaceOnlyWhileActive)
{
    ASSERT_TRUE(OpenDisplay(16));
    auto fill = [](LPDIRECTDRAWSURFACE7 s, DWORD colour) {
        DDBLTFX fx = {};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = colour;
        return s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    };
    auto primaryPixel = [](int x, int y) {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(pPrimary->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        WORD value = 0;
        if (desc.lpSurface) {
            std::memcpy(&value, static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch + 2 * x, 2);
            pPrimary->Unlock(nullptr);
        }
        return value;
    };
    ASSERT_EQ(fill(pPrimary, 0x001F), DD_OK);
    ASSERT_EQ(fill(pWorkSurface, 0xF800), DD_OK);
    bActive = false;
    ShowFrame();
    EXPECT_EQ(primaryPixel(400, 300), 0x001F) << "nothing is presented while inactive";
    bActive = true;
    ShowFrame();
    for (auto p : {POINT{0, 0}, POINT{799, 599}, POINT{400, 300}})
        EXPECT_EQ(primaryPixel(p.x, p.y), 0xF800) << "at " << p.x << ", " << p.y;
}

TEST_F(DisplayTest, RestoreSurfacesNeedsAPrimary)
{
    EXPECT_FALSE(RestoreSurfaces()) << "before the display opens";
    ASSERT_TRUE(OpenDisplay(16));
    EXPECT_TRUE(RestoreSurfaces());
    EXPECT_EQ(pPrimary->IsLost(), DD_OK);
    ReleaseDirectDraw();
    EXPECT_FALSE(RestoreSurfaces()) << "after the display is released";
}

TEST_F(DisplayTest, ReleaseClearsEverythingAndMayRunTwice)
{
    ReleaseDirectDraw();  // before anything exists
    ASSERT_TRUE(OpenDisplay(16));
    SurfaceMemory = 1;
    LPDIRECTDRAWSURFACE7 image = CreateOffscreenSurface(8, 8);
    ASSERT_NE(image, nullptr);
    image->AddRef();
    ImageSurfaces[1] = image;
    ImageSurfaceCount = 2;
    ReleaseDirectDraw();
    for (void* p : {static_cast<void*>(pDirectDraw), static_cast<void*>(pPrimary),
                    static_cast<void*>(pWorkSurface), static_cast<void*>(pProbeSurface),
                    static_cast<void*>(pPalette)})
        EXPECT_EQ(p, nullptr);
    EXPECT_EQ(ImageSurfaces[1], nullptr) << "slots below the count are released and cleared";
    EXPECT_EQ(ImageSurfaceCount, 2) << "the count keeps its value";
    EXPECT_EQ(image->Release(), 0u) << "the table's reference was given back";
    ReleaseDirectDraw();
    EXPECT_EQ(pDirectDraw, nullptr);
}

// Game code may call on after the display is closed: every call gives its failure value
// and draws nothing.
TEST_F(DisplayTest, CallsOnAClosedDisplayGiveTheirFailureValues)
{
    ASSERT_TRUE(OpenDisplay(16));
    PutFile("data/palette.bmp", PaletteFile());
    PutFile("data/image.bmp", PaletteFile());
    ReleaseDirectDraw();
    ASSERT_TRUE(bActive)
        << "the window is still active: only the gate of the display itself stops a call";

    EXPECT_EQ(ReadPixel(0, 0), 0u);
    EXPECT_EQ(CreateOffscreenSurface(16, 16), nullptr);
    EXPECT_FALSE(CreateMainSurfaces());
    EXPECT_EQ(CreateDirectDrawPalette(pDirectDraw, "data\\palette.bmp"), nullptr);
    EXPECT_EQ(MakeColor(255, 0, 0), 0u);
    EXPECT_EQ(LockSurface(pWorkSurface), nullptr);
    EXPECT_FALSE(ClearSurface(pWorkSurface));
    int pitch = -1, rows = -1;
    EXPECT_FALSE(GetSurfacePitch(&pitch, &rows, pWorkSurface));
    EXPECT_EQ(pitch, -1);
    EXPECT_FALSE(SetSurfaceColorKey(pProbeSurface));
    EXPECT_EQ(LoadBitmapSurface("data\\image.bmp"), nullptr);
    EXPECT_FALSE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
    EXPECT_TRUE(GetFile("screen.bmp").empty()) << "no file is made";
    EXPECT_FALSE(RestoreSurfaces());

    ShowFrame();
    FillRect(0, 0, 10, 10, 1);
    FillRectOn(0, 0, 10, 10, 1, pWorkSurface);
    DrawFrame(0, 0, 10, 10, 1);
    DrawFrameOn(0, 0, 10, 10, 1, pWorkSurface);
    DrawBevel(0, 0, 10, 10, 1, 2);
    DrawBevelOn(0, 0, 10, 10, 1, 2, pWorkSurface);
    FillClippedRect(0, 0, 10, 10, 0, 0, 5, 5, 1);
    FillClippedRectOn(0, 0, 10, 10, 0, 0, 5, 5, 1, pWorkSurface);
    DrawClippedFrame(0, 0, 10, 10, 0, 0, 5, 5, 1);
    DrawClippedFrameOn(0, 0, 10, 10, 0, 0, 5, 5, 1, pWorkSurface);
    DrawImage(0, 0, 0, 0, 8, 8, pProbeSurface);
    DrawSprite(0, 0, 0, 0, 8, 8, pProbeSurface);
    DrawSpriteOn(0, 0, 0, 0, 8, 8, pProbeSurface, pWorkSurface);
    DrawScaled(0, 0, 0, 0, 8, 8, 16, 16, pProbeSurface);
    PrintText(0, 0, 20, RGB(255, 255, 0), "text");
    EXPECT_EQ(pDirectDraw, nullptr) << "nothing opened the display again";
}

TEST_F(DisplayTest, EachInterfaceHoldsOneReference)
{
    ASSERT_TRUE(OpenDisplay(16));
    EXPECT_EQ(RefCount(pWorkSurface), 1u);
    EXPECT_EQ(RefCount(pProbeSurface), 1u);
    EXPECT_EQ(RefCount(pPrimary), 1u);
}

}  // namespace
