// DirectDraw clippers: a window (its visible region on the screen) or a list of rectangles,
// which blits to the surfaces they are attached to are clipped by.
#include "ddraw/ddraw_internal.h"
#include "gdi32/gdi32_object.h"

#include <algorithm>
#include <cstring>

namespace platform_ddraw {

namespace {

bool WindowClientOnScreen(HWND window, RECT* rect)
{
    RECT client;
    if (!GetClientRect(window, &client)) return false;
    POINT origin{0, 0};
    if (!ClientToScreen(window, &origin)) return false;
    *rect = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    return true;
}

// The window's visible region in screen coordinates, as GDI keeps regions (bands from the
// top): its client area on the screen (none while it is hidden), inside its parents' client
// areas, less every shown window above its top-level window in the Z order.
bool VisibleRegion(HWND window, std::vector<RECT>* region)
{
    RECT client;
    if (!WindowClientOnScreen(window, &client)) return false;
    const LONG left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const LONG top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT screen{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    std::vector<RECT> visible;
    if (IsWindowVisible(window))
        platform_gdi32::CombineRects({client}, {screen}, RGN_AND, &visible);
    // A child shows inside the client areas of the windows it lies in.
    std::vector<RECT> cut;
    HWND topLevel = window;
    while (GetWindowLongA(topLevel, GWL_STYLE) & WS_CHILD) {
        topLevel = GetParent(topLevel);
        RECT parent;
        if (!WindowClientOnScreen(topLevel, &parent)) return false;
        platform_gdi32::CombineRects(visible, {parent}, RGN_AND, &cut);
        visible.swap(cut);
    }
    for (HWND above = GetWindow(topLevel, GW_HWNDPREV); above && !visible.empty();
         above = GetWindow(above, GW_HWNDPREV)) {
        RECT frame;
        if (!IsWindowVisible(above) || !GetWindowRect(above, &frame)) continue;
        platform_gdi32::CombineRects(visible, {frame}, RGN_DIFF, &cut);
        visible.swap(cut);
    }
    region->swap(visible);
    return true;
}

}  // namespace

Clipper::~Clipper()
{
    for (Surface* surface : surfaces_) surface->DetachClipper(this);
}

HRESULT Clipper::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    if (riid == IID_IDirectDrawClipper || riid == IID_IUnknown) {
        AddRef();
        *object = static_cast<IDirectDrawClipper*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Clipper::AddRef() { return ++refs_; }

ULONG Clipper::Release()
{
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Clipper::Initialize(LPDIRECTDRAW, DWORD flags)
{
    if (flags) return DDERR_INVALIDPARAMS;
    if (initialised_) return DDERR_ALREADYINITIALIZED;
    initialised_ = true;
    return DD_OK;
}

void Clipper::Detach(Surface* surface)
{
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
}

// A window replaces the list, and a list the window.
HRESULT Clipper::SetHWnd(DWORD flags, HWND window)
{
    if (!initialised_) return DDERR_NOTINITIALIZED;
    if (flags) return DDERR_INVALIDPARAMS;
    window_ = window;
    handed_.clear();
    if (window_) Rectangles(&handed_);
    return DD_OK;
}

HRESULT Clipper::GetHWnd(HWND* window)
{
    if (!initialised_) return DDERR_NOTINITIALIZED;
    if (!window) return DDERR_INVALIDPARAMS;
    *window = window_;
    return DD_OK;
}

// A list of RDH_RECTANGLES; a null list removes it. A window's clipper takes no list.
HRESULT Clipper::SetClipList(LPRGNDATA list, DWORD flags)
{
    if (!initialised_) return DDERR_NOTINITIALIZED;
    if (flags) return DDERR_INVALIDPARAMS;
    if (window_) return DDERR_CLIPPERISUSINGHWND;
    if (!list) {
        list_.clear();
        hasList_ = false;
        return DD_OK;
    }
    if (list->rdh.dwSize != sizeof(RGNDATAHEADER) || list->rdh.iType != RDH_RECTANGLES)
        return DDERR_INVALIDCLIPLIST;
    list_.resize(list->rdh.nCount);
    if (list->rdh.nCount) std::memcpy(list_.data(), list->Buffer, list->rdh.nCount * sizeof(RECT));
    hasList_ = true;
    return DD_OK;
}

// The rectangles, cut to `rect` where given (as regions combine: bands alike merge), with their
// bounds; a buffer too small (or none)
// is told the size needed.
HRESULT Clipper::GetClipList(LPRECT rect, LPRGNDATA list, LPDWORD size)
{
    if (!initialised_) return DDERR_NOTINITIALIZED;
    if (!size) return DDERR_INVALIDPARAMS;
    std::vector<RECT> rectangles;
    if (!Rectangles(&rectangles)) return DDERR_NOCLIPLIST;
    if (window_) handed_ = rectangles;
    if (rect) {
        std::vector<RECT> cut;
        platform_gdi32::CombineRects(rectangles, {*rect}, RGN_AND, &cut);
        rectangles.swap(cut);
    }
    const DWORD needed = DWORD(sizeof(RGNDATAHEADER) + rectangles.size() * sizeof(RECT));
    if (!list) {
        *size = needed;
        return DD_OK;
    }
    if (*size < needed) {
        *size = needed;
        return DDERR_REGIONTOOSMALL;
    }
    RECT bounds{0, 0, 0, 0};
    for (size_t i = 0; i < rectangles.size(); ++i) {
        const RECT& r = rectangles[i];
        if (i == 0)
            bounds = r;
        else
            bounds = RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                          std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    list->rdh.dwSize = sizeof(RGNDATAHEADER);
    list->rdh.iType = RDH_RECTANGLES;
    list->rdh.nCount = DWORD(rectangles.size());
    list->rdh.nRgnSize = DWORD(rectangles.size() * sizeof(RECT));
    list->rdh.rcBound = bounds;
    if (!rectangles.empty())
        std::memcpy(list->Buffer, rectangles.data(), rectangles.size() * sizeof(RECT));
    *size = needed;
    return DD_OK;
}

// A list does not change behind the program's back; a window's visible region has changed
// when it differs from the one GetClipList last gave (or SetHWnd found).
HRESULT Clipper::IsClipListChanged(BOOL* changed)
{
    if (!initialised_) return DDERR_NOTINITIALIZED;
    if (!changed) return DDERR_INVALIDPARAMS;
    *changed = FALSE;
    std::vector<RECT> now;
    if (window_ && Rectangles(&now)) {
        bool same = now.size() == handed_.size();
        for (size_t i = 0; same && i < now.size(); ++i) same = EqualRect(&now[i], &handed_[i]);
        *changed = same ? FALSE : TRUE;
    }
    return DD_OK;
}

bool Clipper::Rectangles(std::vector<RECT>* rectangles) const
{
    if (window_) return VisibleRegion(window_, rectangles);
    if (!hasList_) return false;
    *rectangles = list_;
    return true;
}

}  // namespace platform_ddraw
