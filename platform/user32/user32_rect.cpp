// Rectangle arithmetic: SetRect, SetRectEmpty, CopyRect, OffsetRect, InflateRect, IntersectRect,
// UnionRect, EqualRect, IsRectEmpty and PtInRect. A rectangle excludes its right column and
// bottom row; one whose right is not past its left (or bottom past its top) is empty.

#include <windows.h>

#include <algorithm>

namespace {

bool Empty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

}  // namespace

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT to, const RECT* from)
{
    if (!to || !from) return FALSE;
    *to = *from;
    return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

// Where the two do not meet the result is the empty rectangle (0, 0, 0, 0) and FALSE.
BOOL WINAPI IntersectRect(LPRECT to, const RECT* a, const RECT* b)
{
    if (!to || !a || !b) return FALSE;
    const RECT meet{std::max(a->left, b->left), std::max(a->top, b->top),
                    std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
    if (Empty(*a) || Empty(*b) || Empty(meet)) {
        *to = RECT{};
        return FALSE;
    }
    *to = meet;
    return TRUE;
}

// The smallest rectangle holding both, an empty one (or a null pointer) counting as none.
BOOL WINAPI UnionRect(LPRECT to, const RECT* a, const RECT* b)
{
    if (!to) return FALSE;
    const bool hasA = a && !Empty(*a), hasB = b && !Empty(*b);
    if (!hasA && !hasB) {
        *to = RECT{};
        return FALSE;
    }
    if (!hasA) {
        *to = *b;
    } else if (!hasB) {
        *to = *a;
    } else {
        *to = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                   std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return TRUE;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b)
{
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI IsRectEmpty(const RECT* rect) { return !rect || Empty(*rect); }

BOOL WINAPI PtInRect(const RECT* rect, POINT point)
{
    if (!rect) return FALSE;
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}
