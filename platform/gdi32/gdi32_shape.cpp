// Lines and filled shapes with the context's pen and brush: MoveToEx, LineTo, Rectangle,
// Ellipse, Polygon, PolyPolygon, and the brush fill behind user32's FillRect; through the
// context's origins, clip region and binary raster operation. Pens one pixel wide draw solid or
// in the cosmetic dash styles; wider pens draw solid with round ends and joins (an ellipse's
// outline stays one pixel wide); brushes are solid, hatched or null. Rasterised by hand: SDL
// draws no shapes with GDI's edge rules (a rectangle without its right and bottom edges, a line
// without its last point).
#include "gdi32/gdi32_dc.h"
#include "gdi32/gdi32_internal.h"
#include "gdi32/gdi32_object.h"

#include "common/state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace platform_gdi32 {

namespace {

struct Scratch {
    std::vector<int64_t> crossings;
    std::vector<std::pair<int64_t, int64_t>> runs;
    std::vector<POINT> points;
};

Scratch& State() { return platform_common::KeptState<Scratch>(); }

// The dash styles as Wine draws them: lengths of dashes and gaps in pixels, from the first.
struct DashPattern {
    int count;
    int lengths[6];
};
constexpr DashPattern kDashes[] = {
    {2, {18, 6}},             // PS_DASH
    {2, {3, 3}},              // PS_DOT
    {4, {9, 6, 3, 6}},        // PS_DASHDOT
    {6, {9, 3, 3, 3, 3, 3}},  // PS_DASHDOTDOT
};

// A pen as lines draw it: its pixel, and for a dash style where along the pattern the next
// pixel falls; gaps take the background colour in OPAQUE mode and are left in TRANSPARENT.
struct LinePen {
    uint32_t pixel = 0, back = 0;
    bool opaque = true;
    int rop2 = R2_COPYPEN;
    int64_t width = 1;  // past 1 a geometric pen, drawn solid through WidePath
    const DashPattern* dash = nullptr;
    int segment = 0, left = 0;  // the current dash or gap, and its pixels still to come

    Ink AsInk() const
    {
        Ink ink;
        ink.pixel = pixel;
        ink.rop2 = rop2;
        return ink;
    }
    void Restart()
    {
        segment = 0;
        left = dash ? dash->lengths[0] : 0;
    }
    void Plot(const Canvas& canvas, int64_t x, int64_t y)
    {
        if (!dash) {
            PaintPixel(canvas, x, y, pixel, rop2);
            return;
        }
        const bool on = segment % 2 == 0;
        if (on || opaque) PaintPixel(canvas, x, y, on ? pixel : back, rop2);
        if (--left == 0) {
            segment = (segment + 1) % dash->count;
            left = dash->lengths[segment];
        }
    }
};

// The context's pen; false for PS_NULL, which draws nothing.
bool PenOfContext(const DeviceContext* context, const Canvas& canvas, LinePen* line)
{
    Pen pen;
    if (!PenOf(context->pen, &pen) || pen.style == PS_NULL) return false;
    *line = LinePen{};
    line->pixel = PixelOfColor(canvas.pixels.format, pen.color);
    line->back = PixelOfColor(canvas.pixels.format, context->bkColor);
    line->opaque = context->bkMode == OPAQUE;
    line->rop2 = context->rop2;
    line->width = std::max(pen.width, 1);
    if (pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT && pen.width <= 1)
        line->dash = &kDashes[pen.style - PS_DASH];
    line->Restart();
    return true;
}

int64_t CeilDiv(int64_t num, int64_t den)  // den > 0
{
    return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

// The line from (x0, y0) towards (x1, y1) in device pixels, the last point left out: one pixel
// for each step along the longer axis, the other coordinate the nearest to the exact line, a
// half rounded down (towards the smaller coordinate, whichever way the line runs), as Wine
// draws them.
void DrawLine(const Canvas& canvas, int64_t x0, int64_t y0, int64_t x1, int64_t y1, LinePen& pen)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    if (adx >= ady) {
        const int64_t sx = dx < 0 ? -1 : 1;
        for (int64_t t = 0; t < adx; ++t)
            pen.Plot(canvas, x0 + t * sx, y0 + CeilDiv(2 * t * dy - adx, 2 * adx));
    } else {
        const int64_t sy = dy < 0 ? -1 : 1;
        for (int64_t t = 0; t < ady; ++t)
            pen.Plot(canvas, x0 + CeilDiv(2 * t * dx - ady, 2 * ady), y0 + t * sy);
    }
}

// The outline of the ellipse in the box [l, r) x [t, b) (both sides 3 or more) on the rows
// [rowFirst, rowLast): for each, the outline's left run [first, second] (first > second for a
// row it misses); the right half mirrors it about the box's middle.
void StepEllipse(int64_t l, int64_t t, int64_t r, int64_t b, int64_t rowFirst, int64_t rowLast,
                 std::vector<std::pair<int64_t, int64_t>>* runs)
{
    runs->assign(static_cast<size_t>(rowLast - rowFirst), {INT64_MAX, INT64_MIN});
    auto mark = [&](int64_t x, int64_t y) {
        if (y < rowFirst || y >= rowLast) return;
        auto& run = (*runs)[static_cast<size_t>(y - rowFirst)];
        run.first = std::min(run.first, x);
        run.second = std::max(run.second, x);
    };
    // The error terms reach about 8 w^2 h^2: 128 bits hold them for any box.
    using Wide = __int128;
    const int64_t a = r - l - 1, bh = b - t - 1, odd = bh & 1;
    Wide dx = Wide{4} * (1 - a) * bh * bh, dy = Wide{4} * (odd + 1) * a * a;
    Wide err = dx + dy + Wide{odd} * a * a;
    const Wide stepY = Wide{8} * a * a, stepX = Wide{8} * bh * bh;
    int64_t x0 = l, x1 = r - 1;
    int64_t y0 = t + (bh + 1) / 2, y1 = y0 - odd;
    while (x0 <= x1) {
        mark(x0, y0);
        mark(x0, y1);
        const Wide e2 = 2 * err;
        if (e2 <= dy) {
            ++y0, --y1;
            dy += stepY;
            err += dy;
        }
        if (e2 >= dx) {
            ++x0, --x1;
            dx += stepX;
            err += dx;
        }
    }
}

// A geometric pen's path: each pixel of the one-pixel path, its last point included, covered
// by a disc of the pen's width (the filled ellipse of a width x width box about it), which
// gives Wine's round ends and joins. The discs' rows are gathered first and merged, so each
// pixel of the path is drawn once.
class WidePath {
public:
    explicit WidePath(int64_t width) : width_(width)
    {
        if (width_ > 2) StepEllipse(0, 0, width_, width_, 0, width_, &disc_);
    }
    void Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
    {
        const int64_t dx = x1 - x0, dy = y1 - y0;
        const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
        if (adx >= ady) {
            const int64_t sx = dx < 0 ? -1 : 1;
            for (int64_t t = 0; t <= adx; ++t)
                Disc(x0 + t * sx, adx ? y0 + CeilDiv(2 * t * dy - adx, 2 * adx) : y0);
        } else {
            const int64_t sy = dy < 0 ? -1 : 1;
            for (int64_t t = 0; t <= ady; ++t)
                Disc(x0 + CeilDiv(2 * t * dx - ady, 2 * ady), y0 + t * sy);
        }
    }
    void Paint(const Canvas& canvas, const Ink& ink)
    {
        std::sort(spans_.begin(), spans_.end());
        for (size_t i = 0; i < spans_.size();) {
            auto [y, a, b] = spans_[i];
            size_t j = i + 1;
            for (; j < spans_.size() && std::get<0>(spans_[j]) == y && std::get<1>(spans_[j]) <= b;
                 ++j)
                b = std::max(b, std::get<2>(spans_[j]));
            PaintSpan(canvas, y, a, b, ink);
            i = j;
        }
    }

private:
    void Disc(int64_t x, int64_t y)
    {
        const int64_t left = x - width_ / 2, top = y - width_ / 2;
        for (int64_t k = 0; k < width_; ++k) {
            if (width_ <= 2) {
                spans_.emplace_back(top + k, left, left + width_);
                continue;
            }
            const auto [first, last] = disc_[static_cast<size_t>(k)];
            if (first <= last) spans_.emplace_back(top + k, left + first, left + width_ - first);
        }
    }
    int64_t width_;
    std::vector<std::pair<int64_t, int64_t>> disc_;
    std::vector<std::tuple<int64_t, int64_t, int64_t>> spans_;
};

// Fills the polygons (device pixels) by the even-odd rule (ALTERNATE): each row y is cut by the
// edges that span [y_min, y_max) at y itself, and takes the pixels from the first x at or right
// of an entering edge up to, not including, the first at or right of the leaving one (Wine's
// rule, read back from its drawing: vertices are pixel centres).
void FillPolygons(const Canvas& canvas, const POINT* points, const INT* counts, int polygons,
                  const Ink& ink)
{
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    int64_t total = 0;
    for (int p = 0; p < polygons; ++p) total += counts[p];
    for (int64_t i = 0; i < total; ++i) {
        top = std::min<int64_t>(top, points[i].y);
        bottom = std::max<int64_t>(bottom, points[i].y);
    }
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, canvas.pixels.height);
    std::vector<int64_t>& crossings = State().crossings;
    for (int64_t y = top; y < bottom; ++y) {
        crossings.clear();
        const int64_t sy = 2 * y;  // doubled, as the edges' ends are
        int64_t first = 0;
        for (int p = 0; p < polygons; ++p) {
            const int n = counts[p];
            for (int i = 0; i < n; ++i) {
                const POINT& a = points[first + i];
                const POINT& b = points[first + (i + 1) % n];
                const int64_t ay = 2 * int64_t{a.y}, by = 2 * int64_t{b.y};
                if ((ay <= sy) == (by <= sy)) continue;
                // The crossing x_c = a.x + (b.x - a.x)(y - a.y) / (b.y - a.y) = N / 2D; the
                // first pixel at or right of it is ceil(N / 2D).
                int64_t num = 2 * int64_t{a.x} * (by - ay) + 2 * (int64_t{b.x} - a.x) * (sy - ay);
                int64_t den = by - ay;
                if (den < 0) num = -num, den = -den;
                crossings.push_back(CeilDiv(num, 2 * den));
            }
            first += n;
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            PaintSpan(canvas, y, crossings[i], crossings[i + 1], ink);
    }
}

// Fills the rectangle [l, r) x [t, b) with the ink.
void PaintBox(const Canvas& canvas, int64_t l, int64_t t, int64_t r, int64_t b, const Ink& ink)
{
    for (int64_t y = std::max<int64_t>(t, 0); y < std::min<int64_t>(b, canvas.pixels.height); ++y)
        PaintSpan(canvas, y, l, r, ink);
}

struct Drawing {
    DeviceContext* context = nullptr;
    Canvas canvas;
    bool open = false;
    explicit Drawing(HDC dc) : context(LookupDC(dc))
    {
        open = context && OpenCanvas(context, &canvas);
        if (open) context->drew = true;
    }
    ~Drawing()
    {
        if (open) CloseCanvas(canvas);
    }
    bool Brush(Ink* ink) const
    {
        return BrushInk(context, context->brush, canvas.pixels.format, ink);
    }
    int64_t X(int64_t x) const { return context->DeviceX(x); }
    int64_t Y(int64_t y) const { return context->DeviceY(y); }
};

}  // namespace

// FillRect paints with the brush as PatBlt's PATCOPY does: the raster operation of pens and
// brushes does not apply.
bool FillWithBrush(HDC dc, const RECT& rect, HGDIOBJ brush)
{
    Drawing drawing(dc);
    Ink ink;
    Brush look;
    if (!drawing.open || !BrushOf(brush, &look)) return false;
    if (!BrushInk(drawing.context, brush, drawing.canvas.pixels.format, &ink)) return true;
    ink.rop2 = R2_COPYPEN;
    PaintBox(drawing.canvas, drawing.X(rect.left), drawing.Y(rect.top), drawing.X(rect.right),
             drawing.Y(rect.bottom), ink);
    return true;
}

}  // namespace platform_gdi32

using namespace platform_gdi32;

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    DeviceContext* context = LookupDC(dc);
    if (!context) return FALSE;
    if (previous) *previous = context->position;
    context->position = {x, y};
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC dc, LPPOINT position)
{
    const DeviceContext* context = LookupDC(dc);
    if (!context || !position) return FALSE;
    *position = context->position;
    return TRUE;
}

// Each call starts the pen's dash pattern afresh, as Wine draws it.
BOOL WINAPI LineTo(HDC dc, int x, int y)
{
    Drawing drawing(dc);
    if (!drawing.open) return FALSE;
    LinePen pen;
    const POINT from = drawing.context->position;
    if (PenOfContext(drawing.context, drawing.canvas, &pen)) {
        if (pen.width > 1) {
            WidePath path(pen.width);
            path.Line(drawing.X(from.x), drawing.Y(from.y), drawing.X(x), drawing.Y(y));
            path.Paint(drawing.canvas, pen.AsInk());
        } else {
            DrawLine(drawing.canvas, drawing.X(from.x), drawing.Y(from.y), drawing.X(x),
                     drawing.Y(y), pen);
        }
    }
    drawing.context->position = {x, y};
    return TRUE;
}

// The outline takes the rectangle's outer pixels, each once, the brush what lies inside them;
// without a pen the brush fills the rectangle less its right column and bottom row. A dashed
// outline runs one pattern round from the top right corner, leftwards first, as Wine's does.
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    Drawing drawing(dc);
    if (!drawing.open) return FALSE;
    const int64_t x0 = drawing.X(left), x1 = drawing.X(right);
    const int64_t y0 = drawing.Y(top), y1 = drawing.Y(bottom);
    const int64_t l = std::min(x0, x1), r = std::max(x0, x1);
    const int64_t t = std::min(y0, y1), b = std::max(y0, y1);
    const Canvas& canvas = drawing.canvas;
    LinePen pen;
    Ink brush;
    const bool outline = PenOfContext(drawing.context, canvas, &pen);
    if (drawing.Brush(&brush)) {
        if (outline)
            PaintBox(canvas, l + 1, t + 1, r - 1, b - 1, brush);
        else
            PaintBox(canvas, l, t, r - 1, b - 1, brush);
    }
    if (!outline || r - l < 1 || b - t < 1) return TRUE;
    if (pen.width > 1) {  // the pen's discs along the outline's corners
        WidePath path(pen.width);
        path.Line(r - 1, t, l, t);
        path.Line(l, t, l, b - 1);
        path.Line(l, b - 1, r - 1, b - 1);
        path.Line(r - 1, b - 1, r - 1, t);
        path.Paint(canvas, pen.AsInk());
        return TRUE;
    }
    if (r - l == 1 || b - t == 1) {  // a line or a point: each pixel once
        if (r - l == 1)
            DrawLine(canvas, l, t, l, b, pen);
        else
            DrawLine(canvas, r - 1, t, l - 1, t, pen);
        return TRUE;
    }
    DrawLine(canvas, r - 1, t, l, t, pen);
    DrawLine(canvas, l, t, l, b - 1, pen);
    DrawLine(canvas, l, b - 1, r - 1, b - 1, pen);
    DrawLine(canvas, r - 1, b - 1, r - 1, t, pen);
    return TRUE;
}

// The ellipse in the box [l, r) x [t, b), as Wine draws it (read back from its drawing of every
// box up to 64 x 64): the outline is the one Alois Zingl's rasteriser for an ellipse inscribed
// in a rectangle steps out, one quadrant mirrored into the others, stopped where its column
// reaches the middle (without the paper's extra pixels at the tips of flat ellipses); the
// brush takes the pixels between the outline's on each row, or with the null pen the outline's
// too. A box two pixels thin or less is drawn whole by the pen (a 1 x 1 box not at all) and,
// without a pen, filled less its right column and bottom row. Dashed pens draw it solid.
BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    Drawing drawing(dc);
    if (!drawing.open) return FALSE;
    const int64_t x0d = drawing.X(left), x1d = drawing.X(right);
    const int64_t y0d = drawing.Y(top), y1d = drawing.Y(bottom);
    const int64_t l = std::min(x0d, x1d), r = std::max(x0d, x1d);
    const int64_t t = std::min(y0d, y1d), b = std::max(y0d, y1d);
    const int64_t w = r - l, h = b - t;
    if (w <= 0 || h <= 0) return TRUE;
    const Canvas& canvas = drawing.canvas;
    LinePen line;
    Ink brush;
    const bool outline = PenOfContext(drawing.context, canvas, &line);
    const bool fill = drawing.Brush(&brush);
    Ink pen;
    pen.pixel = line.pixel;
    pen.rop2 = line.rop2;
    if (!outline && !fill) return TRUE;
    if (w <= 2 || h <= 2) {
        if (outline && w * h > 1)
            PaintBox(canvas, l, t, r, b, pen);
        else if (!outline)
            PaintBox(canvas, l, t, r - 1, b - 1, brush);
        return TRUE;
    }
    // The left half of each canvas row the outline meets: its pixels [runs[i].first,
    // runs[i].second]; the right half mirrors it about the box's middle.
    const int64_t height = canvas.pixels.height;
    const int64_t rowFirst = std::max<int64_t>(t, 0), rowLast = std::min<int64_t>(b, height);
    if (rowFirst >= rowLast) return TRUE;
    std::vector<std::pair<int64_t, int64_t>>& runs = State().runs;
    StepEllipse(l, t, r, b, rowFirst, rowLast, &runs);
    const int64_t mirror = l + r - 1;
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto [first, last] = runs[i];
        if (first > last) continue;
        const int64_t y = rowFirst + static_cast<int64_t>(i);
        if (fill) {
            if (outline)
                PaintSpan(canvas, y, last + 1, mirror - last, brush);
            else
                PaintSpan(canvas, y, first, mirror - first + 1, brush);
        }
        if (outline) {
            if (mirror - last <= last + 1) {  // the two halves meet: one run
                PaintSpan(canvas, y, first, mirror - first + 1, pen);
            } else {
                PaintSpan(canvas, y, first, last + 1, pen);
                PaintSpan(canvas, y, mirror - last, mirror - first + 1, pen);
            }
        }
    }
    return TRUE;
}

// Each polygon's outline runs one dash pattern from its first point.
BOOL WINAPI PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons)
{
    if (!points || !counts || polygons <= 0) return FALSE;
    int64_t total = 0;
    for (int p = 0; p < polygons; ++p) {
        if (counts[p] < 2) return FALSE;
        total += counts[p];
    }
    Drawing drawing(dc);
    if (!drawing.open) return FALSE;
    std::vector<POINT>& device = State().points;
    device.resize(static_cast<size_t>(total));
    for (size_t i = 0; i < device.size(); ++i)
        device[i] = POINT{static_cast<LONG>(drawing.X(points[i].x)),
                          static_cast<LONG>(drawing.Y(points[i].y))};
    LinePen pen;
    Ink brush;
    if (drawing.Brush(&brush)) FillPolygons(drawing.canvas, device.data(), counts, polygons, brush);
    if (PenOfContext(drawing.context, drawing.canvas, &pen) && pen.width > 1) {
        WidePath path(pen.width);
        int64_t first = 0;
        for (int p = 0; p < polygons; ++p) {
            for (int i = 0; i < counts[p]; ++i) {
                const POINT& a = device[static_cast<size_t>(first + i)];
                const POINT& b = device[static_cast<size_t>(first + (i + 1) % counts[p])];
                path.Line(a.x, a.y, b.x, b.y);
            }
            first += counts[p];
        }
        path.Paint(drawing.canvas, pen.AsInk());
    } else if (PenOfContext(drawing.context, drawing.canvas, &pen)) {
        int64_t first = 0;
        for (int p = 0; p < polygons; ++p) {
            const int n = counts[p];
            pen.Restart();
            for (int i = 0; i < n; ++i) {
                const POINT& a = device[static_cast<size_t>(first + i)];
                const POINT& b = device[static_cast<size_t>(first + (i + 1) % n)];
                DrawLine(drawing.canvas, a.x, a.y, b.x, b.y, pen);
            }
            first += n;
        }
    }
    return TRUE;
}

BOOL WINAPI Polygon(HDC dc, const POINT* points, int count)
{
    const INT counts[1] = {count};
    return PolyPolygon(dc, points, counts, 1);
}
