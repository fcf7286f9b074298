// Lines and filled shapes with the context's pen and brush: MoveToEx, LineTo, Rectangle,
// Ellipse, Polygon, PolyPolygon, and the brush fill behind user32's FillRect. Pens draw one
// pixel wide (a wider pen draws as a one-pixel one); brushes are solid or null. Rasterised by
// hand: SDL draws no shapes with GDI's edge rules (a rectangle without its right and bottom
// edges, a line without its last point).
#include "gdi32/gdi32_dc.h"
#include "gdi32/gdi32_internal.h"
#include "gdi32/gdi32_object.h"

#include "common/state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace platform_gdi32 {

namespace {

struct Scratch {
    std::vector<int64_t> crossings;
    std::vector<std::pair<int64_t, int64_t>> runs;
    std::vector<POINT> points;
};

Scratch& State() { return platform_common::KeptState<Scratch>(); }

// The pen's pixel; false for PS_NULL, which draws nothing.
bool PenPixel(const DeviceContext* context, const Canvas& canvas, uint32_t* pixel)
{
    Pen pen;
    if (!PenOf(context->pen, &pen) || pen.style == PS_NULL) return false;
    *pixel = PixelOfColor(canvas.pixels.format, pen.color);
    return true;
}

bool BrushPixel(const DeviceContext* context, const Canvas& canvas, uint32_t* pixel)
{
    Brush brush;
    if (!BrushOf(context->brush, &brush) || brush.style == BS_NULL) return false;
    *pixel = PixelOfColor(canvas.pixels.format, brush.color);
    return true;
}

int64_t CeilDiv(int64_t num, int64_t den)  // den > 0
{
    return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

void Plot(const Canvas& canvas, int64_t x, int64_t y, uint32_t pixel)
{
    if (x >= 0 && y >= 0 && x < canvas.pixels.width && y < canvas.pixels.height)
        WritePixel(canvas, x, y, pixel);
}

// The line from (x0, y0) towards (x1, y1), the last point left out: one pixel for each step
// along the longer axis, the other coordinate the nearest to the exact line, a half rounded
// down (towards the smaller coordinate, whichever way the line runs), as Wine draws them.
void DrawLine(const Canvas& canvas, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    if (adx >= ady) {
        const int64_t sx = dx < 0 ? -1 : 1;
        for (int64_t t = 0; t < adx; ++t)
            Plot(canvas, x0 + t * sx, y0 + CeilDiv(2 * t * dy - adx, 2 * adx), pixel);
    } else {
        const int64_t sy = dy < 0 ? -1 : 1;
        for (int64_t t = 0; t < ady; ++t)
            Plot(canvas, x0 + CeilDiv(2 * t * dx - ady, 2 * ady), y0 + t * sy, pixel);
    }
}

// Fills the polygons by the even-odd rule (ALTERNATE): each row y is cut by the edges that span
// [y_min, y_max) at y itself, and takes the pixels from the first x at or right of an entering
// edge up to, not including, the first at or right of the leaving one (Wine's rule, read back
// from its drawing: vertices are pixel centres).
void FillPolygons(const Canvas& canvas, const POINT* points, const INT* counts, int polygons,
                  uint32_t pixel)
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
            FillCanvas(canvas, crossings[i], y, crossings[i + 1] - crossings[i], 1, pixel);
    }
}

struct Drawing {
    DeviceContext* context = nullptr;
    Canvas canvas;
    bool open = false;
    explicit Drawing(HDC dc) : context(LookupDC(dc))
    {
        open = context && OpenCanvas(context, &canvas);
    }
    ~Drawing()
    {
        if (open) CloseCanvas(canvas);
    }
};

}  // namespace

bool FillWithBrush(HDC dc, const RECT& rect, HGDIOBJ brush)
{
    Drawing drawing(dc);
    Brush look;
    if (!drawing.open || !BrushOf(brush, &look)) return false;
    if (look.style == BS_NULL) return true;
    FillCanvas(drawing.canvas, rect.left, rect.top, int64_t{rect.right} - rect.left,
               int64_t{rect.bottom} - rect.top,
               PixelOfColor(drawing.canvas.pixels.format, look.color));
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

BOOL WINAPI LineTo(HDC dc, int x, int y)
{
    Drawing drawing(dc);
    if (!drawing.open) return FALSE;
    uint32_t pixel;
    const POINT from = drawing.context->position;
    if (PenPixel(drawing.context, drawing.canvas, &pixel))
        DrawLine(drawing.canvas, from.x, from.y, x, y, pixel);
    drawing.context->position = {x, y};
    return TRUE;
}

// The outline takes the rectangle's outer pixels, the brush what lies inside them; without a
// pen the brush fills the rectangle less its right column and bottom row.
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    Drawing drawing(dc);
    if (!drawing.open) return FALSE;
    int64_t l = std::min(left, right), r = std::max(left, right);
    int64_t t = std::min(top, bottom), b = std::max(top, bottom);
    uint32_t pen = 0, brush = 0;
    const bool outline = PenPixel(drawing.context, drawing.canvas, &pen);
    if (BrushPixel(drawing.context, drawing.canvas, &brush)) {
        if (outline)
            FillCanvas(drawing.canvas, l + 1, t + 1, r - l - 2, b - t - 2, brush);
        else
            FillCanvas(drawing.canvas, l, t, r - l - 1, b - t - 1, brush);
    }
    if (outline && r - l >= 1 && b - t >= 1) {
        FillCanvas(drawing.canvas, l, t, r - l, 1, pen);
        FillCanvas(drawing.canvas, l, b - 1, r - l, 1, pen);
        FillCanvas(drawing.canvas, l, t, 1, b - t, pen);
        FillCanvas(drawing.canvas, r - 1, t, 1, b - t, pen);
    }
    return TRUE;
}

// The ellipse in the box [l, r) x [t, b), as Wine draws it (read back from its drawing of every
// box up to 64 x 64): the outline is the one Alois Zingl's rasteriser for an ellipse inscribed
// in a rectangle steps out, one quadrant mirrored into the others, stopped where its column
// reaches the middle (without the paper's extra pixels at the tips of flat ellipses); the
// brush takes the pixels between the outline's on each row, or with the null pen the outline's
// too. A box two pixels thin or less is drawn whole by the pen (a 1 x 1 box not at all) and,
// without a pen, filled less its right column and bottom row.
BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    Drawing drawing(dc);
    if (!drawing.open) return FALSE;
    const int64_t l = std::min(left, right), r = std::max(left, right);
    const int64_t t = std::min(top, bottom), b = std::max(top, bottom);
    const int64_t w = r - l, h = b - t;
    if (w <= 0 || h <= 0) return TRUE;
    uint32_t pen = 0, brush = 0;
    const bool outline = PenPixel(drawing.context, drawing.canvas, &pen);
    const bool fill = BrushPixel(drawing.context, drawing.canvas, &brush);
    if (!outline && !fill) return TRUE;
    if (w <= 2 || h <= 2) {
        if (outline && w * h > 1)
            FillCanvas(drawing.canvas, l, t, w, h, pen);
        else if (!outline)
            FillCanvas(drawing.canvas, l, t, w - 1, h - 1, brush);
        return TRUE;
    }
    // The left half of each canvas row the outline meets: its pixels [runs[i].first,
    // runs[i].second]; the right half mirrors it about the box's middle.
    const int64_t height = drawing.canvas.pixels.height;
    const int64_t rowFirst = std::max<int64_t>(t, 0), rowLast = std::min<int64_t>(b, height);
    if (rowFirst >= rowLast) return TRUE;
    std::vector<std::pair<int64_t, int64_t>>& runs = State().runs;
    runs.assign(static_cast<size_t>(rowLast - rowFirst), {INT64_MAX, INT64_MIN});
    auto mark = [&](int64_t x, int64_t y) {
        if (y < rowFirst || y >= rowLast) return;
        auto& run = runs[static_cast<size_t>(y - rowFirst)];
        run.first = std::min(run.first, x);
        run.second = std::max(run.second, x);
    };
    // The error terms reach about 8 w^2 h^2: 128 bits hold them for any box.
    using Wide = __int128;
    const int64_t a = w - 1, bh = h - 1, odd = bh & 1;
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
    const int64_t mirror = l + r - 1;
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto [first, last] = runs[i];
        if (first > last) continue;
        const int64_t y = rowFirst + static_cast<int64_t>(i);
        if (fill) {
            if (outline)
                FillCanvas(drawing.canvas, last + 1, y, mirror - 2 * last - 1, 1, brush);
            else
                FillCanvas(drawing.canvas, first, y, mirror - 2 * first + 1, 1, brush);
        }
        if (outline) {
            FillCanvas(drawing.canvas, first, y, last - first + 1, 1, pen);
            FillCanvas(drawing.canvas, mirror - last, y, last - first + 1, 1, pen);
        }
    }
    return TRUE;
}

BOOL WINAPI PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons)
{
    if (!points || !counts || polygons <= 0) return FALSE;
    for (int p = 0; p < polygons; ++p)
        if (counts[p] < 2) return FALSE;
    Drawing drawing(dc);
    if (!drawing.open) return FALSE;
    uint32_t pen = 0, brush = 0;
    if (BrushPixel(drawing.context, drawing.canvas, &brush))
        FillPolygons(drawing.canvas, points, counts, polygons, brush);
    if (PenPixel(drawing.context, drawing.canvas, &pen)) {
        int64_t first = 0;
        for (int p = 0; p < polygons; ++p) {
            const int n = counts[p];
            for (int i = 0; i < n; ++i) {
                const POINT& a = points[first + i];
                const POINT& b = points[first + (i + 1) % n];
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
