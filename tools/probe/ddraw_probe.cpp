// Prints what the system's DirectDraw does for a few hundred cases of colour fills, keyed and
// stretched copies at 8, 16 and 32 bits, one line per case ("area/depth/case: result"), so
// that compare.sh can set the two builds' outputs side by side. One function per area; an area
// is added to kAreas.
#include <windows.h>
#include <ddraw.h>

#include "gdi_probe.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

void Line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
}

std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(v));
    return text;
}

// What the probe draws with: a DirectDraw object in an exclusive mode of one depth.
struct Context {
    IDirectDraw7* dd;
    int bits;
};

uint32_t Mask(int bits) { return bits == 8 ? 0xFFu : bits == 16 ? 0xFFFFu : 0xFFFFFFFFu; }

// A system-memory surface of the mode's depth, or null.
IDirectDrawSurface7* Make(const Context& c, int width, int height, const DDCOLORKEY* key = nullptr)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    if (key) {
        desc.dwFlags |= DDSD_CKSRCBLT;
        desc.ddckCKSrcBlt = *key;
    }
    IDirectDrawSurface7* surface = nullptr;
    if (c.dd->CreateSurface(&desc, &surface, nullptr) != DD_OK) return nullptr;
    return surface;
}

void Write(IDirectDrawSurface7* surface, const std::function<uint32_t(int, int)>& value)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return;
    int bytes = int(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (DWORD y = 0; y < desc.dwHeight; ++y)
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            uint32_t v = value(int(x), int(y));
            std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &v,
                        size_t(bytes));
        }
    surface->Unlock(nullptr);
}

// Every pixel, rows separated by '|'.
std::string Dump(IDirectDrawSurface7* surface)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    HRESULT hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    if (hr != DD_OK) return "lock " + Hex(uint32_t(hr));
    int bytes = int(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    std::string text;
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        if (y) text += " |";
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            uint32_t v = 0;
            std::memcpy(&v, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                        size_t(bytes));
            char cell[12];
            std::snprintf(cell, sizeof cell, " %0*x", bytes * 2, static_cast<unsigned>(v));
            text += cell;
        }
    }
    surface->Unlock(nullptr);
    return text;
}

void Release(IUnknown* object)
{
    if (object) object->Release();
}

DDBLTFX Fx(DWORD colour, DWORD size = sizeof(DDBLTFX))
{
    DDBLTFX fx = {};
    fx.dwSize = size;
    fx.dwFillColor = colour;
    return fx;
}

// ---- colour fills ---------------------------------------------------------------------------

void ProbeFills(const Context& c)
{
    const uint32_t colours[] = {0x00000000, 0x00000001, 0x000000FF, 0x0000F81F, 0x00FFFFFF,
                                0x12345678, 0x80808080, 0xFF000000, 0xFFFFFFFF, 0xAB00FF00};
    for (uint32_t colour : colours) {
        IDirectDrawSurface7* s = Make(c, 3, 2);
        if (!s) {
            Line("fill/%d/colour %s: no surface", c.bits, Hex(colour).c_str());
            continue;
        }
        DDBLTFX fx = Fx(colour);
        HRESULT hr = s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        Line("fill/%d/colour %s: %s%s", c.bits, Hex(colour).c_str(), Hex(uint32_t(hr)).c_str(),
             Dump(s).c_str());
        Release(s);
    }

    const struct {
        const char* name;
        RECT rect;
    } rects[] = {
        {"inner", {1, 1, 5, 3}},       {"whole", {0, 0, 6, 4}},      {"past right", {0, 0, 7, 4}},
        {"past bottom", {0, 0, 6, 5}}, {"left of 0", {-1, 0, 2, 2}}, {"empty", {2, 2, 2, 3}},
        {"inverted", {3, 1, 1, 3}},    {"last pixel", {5, 3, 6, 4}}, {"above 0", {0, -1, 2, 2}},
    };
    for (const auto& r : rects) {
        IDirectDrawSurface7* s = Make(c, 6, 4);
        if (!s) continue;
        RECT rect = r.rect;
        DDBLTFX fx = Fx(0x5A);
        HRESULT hr = s->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        Line("fill/%d/rect %s: %s%s", c.bits, r.name, Hex(uint32_t(hr)).c_str(), Dump(s).c_str());
        Release(s);
    }

    const DWORD sizes[] = {0, 4, 99, 100, 101, 104, 124};
    for (DWORD size : sizes) {
        IDirectDrawSurface7* s = Make(c, 2, 2);
        if (!s) continue;
        DDBLTFX fx[2] = {Fx(0x33, size), Fx(0x33, size)};
        HRESULT hr = s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, fx);
        Line("fill/%d/dwSize %u: %s%s", c.bits, unsigned(size), Hex(uint32_t(hr)).c_str(),
             Dump(s).c_str());
        Release(s);
    }
    if (IDirectDrawSurface7* s = Make(c, 2, 2)) {
        HRESULT hr = s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, nullptr);
        Line("fill/%d/no fx: %s%s", c.bits, Hex(uint32_t(hr)).c_str(), Dump(s).c_str());
        Release(s);
    }
    if (IDirectDrawSurface7* s = Make(c, 2, 2)) {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof desc;
        HRESULT locked = s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
        DDBLTFX fx = Fx(0x44);
        HRESULT hr = s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        if (locked == DD_OK) s->Unlock(nullptr);
        Line("fill/%d/locked: %s%s", c.bits, Hex(uint32_t(hr)).c_str(), Dump(s).c_str());
        Release(s);
    }
    if (IDirectDrawSurface7* s = Make(c, 2, 2)) {
        HDC dc = nullptr;
        HRESULT got = s->GetDC(&dc);
        DDBLTFX fx = Fx(0x44);
        HRESULT hr = s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        if (got == DD_OK) s->ReleaseDC(dc);
        Line("fill/%d/dc out: %s %s%s", c.bits, Hex(uint32_t(got)).c_str(),
             Hex(uint32_t(hr)).c_str(), Dump(s).c_str());
        Release(s);
    }
}

// ---- colour-keyed copies ----------------------------------------------------------------------

void ProbeKeyedCopies(const Context& c)
{
    const uint32_t mask = Mask(c.bits);
    const uint32_t key = c.bits == 8 ? 0xFE : c.bits == 16 ? 0xF81F : 0x00FF00FF;
    const uint32_t above =
        c.bits == 32 ? 0x01000000u : mask + 1;  // the lowest bit above the colour bits
    // The key, the key with bits above the colour bits, values one off it, and others.
    const uint32_t sprite[] = {key,
                               (key | 0xAB000000u) & mask,
                               (key + 1) & mask,
                               (key - 1) & mask,
                               (key ^ 0x10) & mask,
                               0x00000000,
                               0x12345678u & mask,
                               (key | 0xFF000000u) & mask};
    const int width = int(sizeof sprite / sizeof sprite[0]);
    auto paint = [&](IDirectDrawSurface7* s) {
        Write(s, [&](int x, int y) { return sprite[(x + y) % width]; });
    };

    const struct {
        const char* name;
        DWORD flags;
        DDCOLORKEY key;
    } keys[] = {
        {"key", DDCKEY_SRCBLT, {key, key}},
        {"key with high bits", DDCKEY_SRCBLT, {key | 0xAB000000u, key | 0xAB000000u}},
        {"key with bit above depth", DDCKEY_SRCBLT, {key | above, key | above}},
        {"key high differs from low", DDCKEY_SRCBLT, {key, key + 2}},
        {"range", DDCKEY_SRCBLT | DDCKEY_COLORSPACE, {key, key + 2}},
        {"no key", 0, {0, 0}},
    };
    const struct {
        const char* name;
        int op;  // 0 BltFast, 1 Blt
        DWORD flags;
    } copies[] = {
        {"BltFast srckey", 0, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT},
        {"BltFast plain", 0, DDBLTFAST_WAIT},
        {"Blt keysrc", 1, DDBLT_KEYSRC | DDBLT_WAIT},
        {"Blt plain", 1, DDBLT_WAIT},
    };
    for (const auto& k : keys) {
        IDirectDrawSurface7* from = Make(c, width, 2);
        if (!from) continue;
        paint(from);
        DDCOLORKEY set = k.key;
        HRESULT hr = k.flags ? from->SetColorKey(k.flags, &set) : DD_OK;
        DDCOLORKEY got = {};
        HRESULT gotHr = from->GetColorKey(DDCKEY_SRCBLT, &got);
        Line("keyed/%d/%s/set: %s get %s %s %s", c.bits, k.name, Hex(uint32_t(hr)).c_str(),
             Hex(uint32_t(gotHr)).c_str(), Hex(got.dwColorSpaceLowValue).c_str(),
             Hex(got.dwColorSpaceHighValue).c_str());
        for (const auto& copy : copies) {
            IDirectDrawSurface7* to = Make(c, width, 2);
            if (!to) continue;
            DDBLTFX fill = Fx(0x77);
            to->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
            HRESULT copied = copy.op == 0 ? to->BltFast(0, 0, from, nullptr, copy.flags)
                                          : to->Blt(nullptr, from, nullptr, copy.flags, nullptr);
            Line("keyed/%d/%s/%s: %s%s", c.bits, k.name, copy.name, Hex(uint32_t(copied)).c_str(),
                 Dump(to).c_str());
            Release(to);
        }
        // Keyed and stretched at once.
        for (int scaled : {width * 3 / 2, width / 2}) {
            IDirectDrawSurface7* to = Make(c, scaled, 3);
            if (!to) continue;
            DDBLTFX fill = Fx(0x77);
            to->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
            HRESULT copied = to->Blt(nullptr, from, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
            Line("keyed/%d/%s/Blt keysrc stretched to %dx3: %s%s", c.bits, k.name, scaled,
                 Hex(uint32_t(copied)).c_str(), Dump(to).c_str());
            Release(to);
        }
        Release(from);
    }

    // A key given when the surface is made.
    DDCOLORKEY made = {key, key};
    if (IDirectDrawSurface7* from = Make(c, width, 1, &made)) {
        paint(from);
        if (IDirectDrawSurface7* to = Make(c, width, 1)) {
            DDBLTFX fill = Fx(0x77);
            to->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
            HRESULT copied =
                to->BltFast(0, 0, from, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
            Line("keyed/%d/key at creation/BltFast srckey: %s%s", c.bits,
                 Hex(uint32_t(copied)).c_str(), Dump(to).c_str());
            Release(to);
        }
        Release(from);
    }
}

// ---- stretched copies -------------------------------------------------------------------------

// Source pixel (x, y) holds 1 + x + 16 y, so each destination pixel names the source it took.
void Stretch(const Context& c, const char* name, int sw, int sh, int dw, int dh,
             const RECT* in = nullptr, int pw = 0, int ph = 0)
{
    IDirectDrawSurface7* from = Make(c, pw ? pw : sw, ph ? ph : sh);
    IDirectDrawSurface7* to = Make(c, dw, dh);
    if (from && to) {
        Write(from, [](int x, int y) { return uint32_t(1 + x + 16 * y); });
        RECT source = in ? *in : RECT{0, 0, sw, sh};
        HRESULT hr = to->Blt(nullptr, from, &source, DDBLT_WAIT, nullptr);
        Line("stretch/%d/%s %dx%d to %dx%d: %s%s", c.bits, name, sw, sh, dw, dh,
             Hex(uint32_t(hr)).c_str(), Dump(to).c_str());
    }
    Release(from);
    Release(to);
}

void ProbeStretches(const Context& c)
{
    for (int sw = 1; sw <= 9; ++sw)
        for (int dw = 1; dw <= 9; ++dw)
            if (sw != dw) Stretch(c, "row", sw, 1, dw, 1);
    for (int sh = 1; sh <= 5; ++sh)
        for (int dh = 1; dh <= 5; ++dh)
            if (sh != dh) Stretch(c, "column", 1, sh, 1, dh);
    const struct {
        int sw, sh, dw, dh;
    } boxes[] = {{11, 7, 4, 3},    {8, 8, 4, 4},   {3, 2, 7, 5},  {13, 9, 5, 4},
                 {15, 10, 10, 15}, {5, 5, 12, 12}, {16, 3, 6, 7}, {7, 1, 16, 2}};
    for (const auto& b : boxes) Stretch(c, "box", b.sw, b.sh, b.dw, b.dh);
    // A source rectangle away from the surface's top-left corner.
    RECT inner = {2, 1, 9, 6};
    Stretch(c, "inner source", 7, 5, 4, 3, &inner, 12, 8);
    Stretch(c, "inner source", 7, 5, 10, 8, &inner, 12, 8);

    // Copies within one surface whose rectangles overlap, plain, keyed and stretched.
    const struct {
        const char* name;
        RECT from, to;
        bool keyed;
    } overlaps[] = {
        {"right by 2", {0, 0, 6, 4}, {2, 0, 8, 4}, false},
        {"left by 2", {2, 0, 8, 4}, {0, 0, 6, 4}, false},
        {"down by 1", {0, 0, 8, 4}, {0, 1, 8, 5}, false},
        {"up and left by 1", {1, 1, 8, 6}, {0, 0, 7, 5}, false},
        {"keyed right by 1", {0, 0, 7, 6}, {1, 0, 8, 6}, true},
        {"grown from the corner", {0, 0, 4, 3}, {0, 0, 8, 6}, false},
        {"shrunk to the corner", {0, 0, 8, 6}, {0, 0, 4, 3}, false},
        {"grown keyed", {2, 1, 5, 4}, {1, 0, 7, 6}, true},
    };
    for (const auto& o : overlaps) {
        IDirectDrawSurface7* s = Make(c, 8, 6);
        if (!s) continue;
        Write(s, [](int x, int y) { return uint32_t(1 + x + 16 * y); });
        DDCOLORKEY key = {0x13, 0x13};
        if (o.keyed) s->SetColorKey(DDCKEY_SRCBLT, &key);
        RECT from = o.from, to = o.to;
        HRESULT hr = s->Blt(&to, s, &from, (o.keyed ? DDBLT_KEYSRC : 0) | DDBLT_WAIT, nullptr);
        Line("stretch/%d/onto itself %s (Blt): %s%s", c.bits, o.name, Hex(uint32_t(hr)).c_str(),
             Dump(s).c_str());
        bool sameSize = from.right - from.left == to.right - to.left &&
                        from.bottom - from.top == to.bottom - to.top;
        if (sameSize) {
            Write(s, [](int x, int y) { return uint32_t(1 + x + 16 * y); });
            hr = s->BltFast(DWORD(to.left), DWORD(to.top), s, &from,
                            (o.keyed ? DDBLTFAST_SRCCOLORKEY : 0) | DDBLTFAST_WAIT);
            Line("stretch/%d/onto itself %s (BltFast): %s%s", c.bits, o.name,
                 Hex(uint32_t(hr)).c_str(), Dump(s).c_str());
        }
        Release(s);
    }
}

const struct {
    const char* name;
    void (*run)(const Context&);
} kAreas[] = {
    {"fill", ProbeFills},
    {"keyed", ProbeKeyedCopies},
    {"stretch", ProbeStretches},
    {"text", [](const Context& c) { ProbeGdiText(c.dd, c.bits); }},
    {"image", [](const Context& c) { ProbeGdiImages(c.dd, c.bits); }},
};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "conformance_probe";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "conformance_probe", "conformance_probe", WS_POPUP, 0, 0, 640,
                                  480, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) {
        std::fprintf(stderr, "conformance_probe: no window\n");
        return 1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    IDirectDraw7* dd = nullptr;
    HRESULT hr =
        DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr);
    if (hr != DD_OK) {
        std::fprintf(stderr, "conformance_probe: DirectDrawCreateEx %08x\n", unsigned(hr));
        return 1;
    }
    hr = dd->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    if (hr != DD_OK) {
        std::fprintf(stderr, "conformance_probe: SetCooperativeLevel %08x\n", unsigned(hr));
        return 1;
    }
    for (int bits : {8, 16, 32}) {
        hr = dd->SetDisplayMode(640, 480, DWORD(bits), 0, 0);
        if (hr != DD_OK) {
            Line("mode/%d: %s", bits, Hex(uint32_t(hr)).c_str());
            continue;
        }
        Context c{dd, bits};
        for (const auto& area : kAreas) area.run(c);
    }
    dd->RestoreDisplayMode();
    dd->Release();
    DestroyWindow(window);
    std::fflush(stdout);
    return 0;
}
