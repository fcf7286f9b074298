// Objects that refer to each other (a palette and its surface, a clipper and its surface, a
// flipping chain's front and back buffer), released in each order: the one left goes on
// answering, the counts end at 0, and the DirectDraw object is left as it was.
#include "ddraw_conformance.h"

namespace ddraw_conformance {
namespace {

enum class Pair { PaletteAndSurface, ClipperAndSurface, FrontAndBackBuffer };

struct Linked {
    IUnknown* first = nullptr;   // the object the other refers to
    IUnknown* second = nullptr;  // the one that holds it
};

// A call that any live object of the pair answers with DD_OK.
HRESULT Answer(Pair pair, IUnknown* object, bool isFirst)
{
    switch (pair) {
    case Pair::PaletteAndSurface: {
        if (isFirst) {
            PALETTEENTRY entry;
            return static_cast<IDirectDrawPalette*>(object)->GetEntries(0, 0, 1, &entry);
        }
        DDSCAPS2 caps;
        return static_cast<IDirectDrawSurface7*>(object)->GetCaps(&caps);
    }
    case Pair::ClipperAndSurface: {
        if (isFirst) {
            HWND window;
            return static_cast<IDirectDrawClipper*>(object)->GetHWnd(&window);
        }
        DDSCAPS2 caps;
        return static_cast<IDirectDrawSurface7*>(object)->GetCaps(&caps);
    }
    case Pair::FrontAndBackBuffer: {
        DDSCAPS2 caps;
        return static_cast<IDirectDrawSurface7*>(object)->GetCaps(&caps);
    }
    }
    return E_FAIL;
}

class Lifetime : public DirectDrawConformance {
protected:
    Linked Make(IDirectDraw7* dd, Pair pair)
    {
        Linked made;
        switch (pair) {
        case Pair::PaletteAndSurface: {
            PALETTEENTRY entries[256] = {};
            IDirectDrawPalette* palette = nullptr;
            EXPECT_HR(DD_OK, dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette,
                                               nullptr));
            IDirectDrawSurface7* surface = DirectDrawConformance::Make(dd, PrimaryDesc());
            if (palette && surface) {
                EXPECT_HR(DD_OK, surface->SetPalette(palette));
            }
            made = {palette, surface};
            break;
        }
        case Pair::ClipperAndSurface: {
            IDirectDrawClipper* clipper = nullptr;
            EXPECT_HR(DD_OK, dd->CreateClipper(0, &clipper, nullptr));
            if (clipper) {
                EXPECT_HR(DD_OK, clipper->SetHWnd(0, window_));
            }
            IDirectDrawSurface7* surface = DirectDrawConformance::Make(dd, PrimaryDesc());
            if (clipper && surface) {
                EXPECT_HR(DD_OK, surface->SetClipper(clipper));
            }
            made = {clipper, surface};
            break;
        }
        case Pair::FrontAndBackBuffer: {
            IDirectDrawSurface7* front = DirectDrawConformance::Make(dd, PrimaryDesc());
            IDirectDrawSurface7* back = nullptr;
            DDSCAPS2 caps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
            if (front) {
                EXPECT_HR(DD_OK, front->GetAttachedSurface(&caps, &back));
            }
            made = {back, front};
            break;
        }
        }
        return made;
    }
};

TEST_F(Lifetime, LinkedObjectsReleasedInEachOrder)
{
    const struct {
        const char* name;
        Pair pair;
        bool holderFirst;  // release the holder (the surface, the front) before the other
    } cases[] = {
        {"palette, then surface", Pair::PaletteAndSurface, false},
        {"surface, then palette", Pair::PaletteAndSurface, true},
        {"clipper, then surface", Pair::ClipperAndSurface, false},
        {"surface, then clipper", Pair::ClipperAndSurface, true},
        {"back buffer, then front", Pair::FrontAndBackBuffer, false},
        {"front, then back buffer", Pair::FrontAndBackBuffer, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // (Windows frees a chain's back buffers with its front, so a back buffer still held
        // is released into freed memory there, which crashes Wine: tested on Linux only,
        // where it stays a dead object until that release.)
        if (conformance::kWindowsBuild && c.pair == Pair::FrontAndBackBuffer && c.holderFirst)
            continue;
        IDirectDraw7* dd = Open(8);
        ASSERT_NE(dd, nullptr);
        const ULONG ddCount = RefCount(dd);
        Linked linked = Make(dd, c.pair);
        ASSERT_TRUE(linked.first && linked.second);
        EXPECT_EQ(RefCount(linked.first), 2u) << "the holder keeps a reference";
        if (c.holderFirst) {
            EXPECT_EQ(linked.second->Release(), 0u);
            if (c.pair != Pair::FrontAndBackBuffer) {
                EXPECT_EQ(RefCount(linked.first), 1u) << "the holder let go";
                EXPECT_HR(DD_OK, Answer(c.pair, linked.first, true));
            }
            EXPECT_EQ(linked.first->Release(), 0u);
        } else {
            EXPECT_EQ(linked.first->Release(), 1u);
            EXPECT_HR(DD_OK, Answer(c.pair, linked.second, false));
            EXPECT_HR(DD_OK, Answer(c.pair, linked.first, true)) << "held by the other";
            EXPECT_EQ(linked.second->Release(), 0u);
        }
        EXPECT_EQ(RefCount(dd), ddCount) << "nothing left holding the DirectDraw object";
        ExpectLastRelease(dd, "DirectDraw object");
    }
}

}  // namespace
}  // namespace ddraw_conformance
