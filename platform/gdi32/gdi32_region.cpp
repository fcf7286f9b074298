// Regions and the clip region of a context: CreateRectRgn(Indirect), SetRectRgn, CombineRgn,
// OffsetRgn, GetRgnBox, PtInRegion, EqualRgn; SelectClipRgn, ExtSelectClipRgn, GetClipRgn,
// IntersectClipRect, ExcludeClipRect, OffsetClipRgn, GetClipBox and PtVisible. Regions hold
// device pixels; a context's clip region is its own copy, so a region selected may change or
// go afterwards. The rectangles given to the clip calls are logical.
#include "gdi32/gdi32_internal.h"
#include "gdi32/gdi32_object.h"

#include "common/state.h"

#include <algorithm>
#include <climits>

namespace platform_gdi32 {

namespace {

bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

int Complexity(const std::vector<RECT>& rects)
{
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Inside(const std::vector<RECT>& rects, int64_t x, int64_t y)
{
    for (const RECT& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

bool Keep(int mode, bool a, bool b)
{
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    default: return a && !b;  // RGN_DIFF
    }
}

struct Scratch {
    std::vector<LONG> xs, ys;
    std::vector<RECT> band, previous;
};

Scratch& State() { return platform_common::KeptState<Scratch>(); }

// The rectangle made a region's: corners in order, an empty one none.
std::vector<RECT> RectRegion(int left, int top, int right, int bottom)
{
    const RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right),
                 std::max(top, bottom)};
    if (EmptyRect(r)) return {};
    return {r};
}

// The whole canvas of a context, in device pixels.
bool CanvasRect(const DeviceContext* context, RECT* rect)
{
    Canvas canvas;
    if (!OpenCanvas(context, &canvas)) return false;
    *rect = RECT{0, 0, canvas.pixels.width, canvas.pixels.height};
    CloseCanvas(canvas);
    return true;
}

// The clip region, or the whole canvas where there is none.
bool EffectiveClip(const DeviceContext* context, std::vector<RECT>* rects)
{
    if (context->clipped) {
        *rects = context->clip;
        return true;
    }
    RECT whole;
    if (!CanvasRect(context, &whole)) return false;
    rects->assign(1, whole);
    return true;
}

// Combines the context's clip region with `rects` (device pixels) by `mode`.
int CombineClip(DeviceContext* context, const std::vector<RECT>& rects, int mode)
{
    std::vector<RECT> current;
    if (mode == RGN_COPY) {
        context->clip = rects;
    } else {
        if (!EffectiveClip(context, &current)) return ERROR;
        std::vector<RECT> combined;
        CombineRects(current, rects, mode, &combined);
        context->clip = std::move(combined);
    }
    context->clipped = true;
    return Complexity(context->clip);
}

RECT DeviceRect(const DeviceContext* context, int left, int top, int right, int bottom)
{
    return RECT{static_cast<LONG>(context->DeviceX(left)), static_cast<LONG>(context->DeviceY(top)),
                static_cast<LONG>(context->DeviceX(right)),
                static_cast<LONG>(context->DeviceY(bottom))};
}

}  // namespace

// Coordinate compression: the plane is cut at every rectangle edge of either region, each
// cell kept or not by the mode, and the kept cells merged along rows, then rows alike in their
// columns merged down. Regions here hold a handful of rectangles; the cost is cells x
// rectangles.
void CombineRects(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode,
                  std::vector<RECT>* out)
{
    Scratch& scratch = State();
    std::vector<LONG>& xs = scratch.xs;
    std::vector<LONG>& ys = scratch.ys;
    xs.clear(), ys.clear();
    for (const auto* list : {&a, &b})
        for (const RECT& r : *list) {
            xs.push_back(r.left), xs.push_back(r.right);
            ys.push_back(r.top), ys.push_back(r.bottom);
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    out->clear();
    std::vector<RECT>& band = scratch.band;
    std::vector<RECT>& previous = scratch.previous;  // the band above, as it stands in `out`
    previous.clear();
    size_t previousFirst = 0;
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        band.clear();
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            if (!Keep(mode, Inside(a, xs[i], ys[j]), Inside(b, xs[i], ys[j]))) continue;
            if (!band.empty() && band.back().right == xs[i])
                band.back().right = xs[i + 1];
            else
                band.push_back(RECT{xs[i], ys[j], xs[i + 1], ys[j + 1]});
        }
        // A band with the same columns as the one just above it continues it.
        bool same =
            !band.empty() && band.size() == previous.size() && previous.front().bottom == ys[j];
        for (size_t k = 0; same && k < band.size(); ++k)
            same = band[k].left == previous[k].left && band[k].right == previous[k].right;
        if (same) {
            for (size_t k = 0; k < band.size(); ++k) (*out)[previousFirst + k].bottom = ys[j + 1];
            for (RECT& r : previous) r.bottom = ys[j + 1];
            continue;
        }
        previousFirst = out->size();
        out->insert(out->end(), band.begin(), band.end());
        previous = band;
    }
}

RECT BoundsOf(const std::vector<RECT>& rects)
{
    if (rects.empty()) return RECT{};
    RECT box = rects.front();
    for (const RECT& r : rects) {
        box.left = std::min(box.left, r.left), box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right), box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

}  // namespace platform_gdi32

using namespace platform_gdi32;

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom)
{
    return NewRegion(RectRegion(left, top, right, bottom));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    Region* found = RegionOf(region);
    if (!found) return FALSE;
    found->rects = RectRegion(left, top, right, bottom);
    return TRUE;
}

// The destination may be either source. RGN_COPY takes the first source alone.
int WINAPI CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    Region* to = RegionOf(destination);
    const Region* a = RegionOf(source1);
    if (!to || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    if (mode == RGN_COPY) {
        to->rects = a->rects;
        return Complexity(to->rects);
    }
    const Region* b = RegionOf(source2);
    if (!b) return ERROR;
    std::vector<RECT> combined;
    CombineRects(a->rects, b->rects, mode, &combined);
    to->rects = std::move(combined);
    return Complexity(to->rects);
}

int WINAPI OffsetRgn(HRGN region, int x, int y)
{
    Region* found = RegionOf(region);
    if (!found) return ERROR;
    for (RECT& r : found->rects) r = RECT{r.left + x, r.top + y, r.right + x, r.bottom + y};
    return Complexity(found->rects);
}

int WINAPI GetRgnBox(HRGN region, LPRECT rect)
{
    const Region* found = RegionOf(region);
    if (!found || !rect) return ERROR;
    *rect = BoundsOf(found->rects);
    return Complexity(found->rects);
}

BOOL WINAPI PtInRegion(HRGN region, int x, int y)
{
    const Region* found = RegionOf(region);
    return found && Inside(found->rects, x, y);
}

// Both regions are kept in one form, so equal regions hold equal rectangles.
BOOL WINAPI EqualRgn(HRGN a, HRGN b)
{
    const Region* first = RegionOf(a);
    const Region* second = RegionOf(b);
    if (!first || !second || first->rects.size() != second->rects.size()) return FALSE;
    for (size_t i = 0; i < first->rects.size(); ++i) {
        const RECT &p = first->rects[i], &q = second->rects[i];
        if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom)
            return FALSE;
    }
    return TRUE;
}

// A null region (RGN_COPY only) removes the clip region. Without a clip region the modes
// combine with the whole canvas.
int WINAPI ExtSelectClipRgn(HDC dc, HRGN region, int mode)
{
    DeviceContext* context = LookupDC(dc);
    if (!context || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    if (!region) {
        if (mode != RGN_COPY) return ERROR;
        context->clipped = false;
        context->clip.clear();
        return SIMPLEREGION;
    }
    const Region* found = RegionOf(region);
    if (!found) return ERROR;
    return CombineClip(context, found->rects, mode);
}

int WINAPI SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

// 1 and the clip region copied into the region; 0 when the context has none.
int WINAPI GetClipRgn(HDC dc, HRGN region)
{
    const DeviceContext* context = LookupDC(dc);
    Region* found = RegionOf(region);
    if (!context || !found) return -1;
    if (!context->clipped) return 0;
    found->rects = context->clip;
    return 1;
}

int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* context = LookupDC(dc);
    if (!context) return ERROR;
    const RECT r = DeviceRect(context, left, top, right, bottom);
    return CombineClip(context, RectRegion(r.left, r.top, r.right, r.bottom), RGN_AND);
}

int WINAPI ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* context = LookupDC(dc);
    if (!context) return ERROR;
    const RECT r = DeviceRect(context, left, top, right, bottom);
    return CombineClip(context, RectRegion(r.left, r.top, r.right, r.bottom), RGN_DIFF);
}

int WINAPI OffsetClipRgn(HDC dc, int x, int y)
{
    DeviceContext* context = LookupDC(dc);
    if (!context) return ERROR;
    if (!context->clipped) return SIMPLEREGION;
    for (RECT& r : context->clip) r = RECT{r.left + x, r.top + y, r.right + x, r.bottom + y};
    return Complexity(context->clip);
}

// The box bounding what may be drawn (the clip region on the canvas), in logical coordinates.
int WINAPI GetClipBox(HDC dc, LPRECT rect)
{
    const DeviceContext* context = LookupDC(dc);
    RECT whole;
    if (!context || !rect || !CanvasRect(context, &whole)) return ERROR;
    std::vector<RECT> visible(1, whole);
    if (context->clipped) {
        std::vector<RECT> cut;
        CombineRects(context->clip, visible, RGN_AND, &cut);
        visible = std::move(cut);
    }
    const RECT box = BoundsOf(visible);
    const int complexity = Complexity(visible);
    if (complexity == NULLREGION) {
        *rect = RECT{};
        return NULLREGION;
    }
    const int64_t dx = context->DeviceX(0), dy = context->DeviceY(0);
    *rect = RECT{static_cast<LONG>(box.left - dx), static_cast<LONG>(box.top - dy),
                 static_cast<LONG>(box.right - dx), static_cast<LONG>(box.bottom - dy)};
    return complexity;
}

BOOL WINAPI PtVisible(HDC dc, int x, int y)
{
    const DeviceContext* context = LookupDC(dc);
    Canvas canvas;
    if (!context || !OpenCanvas(context, &canvas)) return FALSE;
    const bool visible = Visible(canvas, context->DeviceX(x), context->DeviceY(y));
    CloseCanvas(canvas);
    return visible;
}
