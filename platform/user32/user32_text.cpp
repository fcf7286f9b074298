// user32's text calls: wsprintfA with the platform's conversions and 1024-byte limit, and
// MessageBoxA, which reports on standard error and shows a box where a user can see it: SDL's,
// or the platform's own where SDL's cannot open.
#include "sdl/glue.h"
#include "user32/user32_internal.h"

#include "testing.h"
#include "common/codepage1251.h"
#include "common/hooks.h"

#include <SDL.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kWsprintfLimit = 1024;  // bytes, the terminating zero included

std::vector<platform_testing::MessageBoxRecord> g_boxes;

const int kRegistered = (platform_hooks::OnReset([] { g_boxes.clear(); }), 0);

// Text padded to `width` as printf pads it: spaces, or zeros before it with the '0' flag.
std::string Pad(std::string text, int width, bool left, bool zero)
{
    if (static_cast<int>(text.size()) >= width) return text;
    size_t fill = static_cast<size_t>(width) - text.size();
    if (left) return text + std::string(fill, ' ');
    return std::string(fill, zero ? '0' : ' ') + text;
}

}  // namespace

// Each conversion is parsed here; numbers are formatted by snprintf with the Win32 argument
// width (32-bit integers whatever the size prefix says: the h prefix does not cut a value to
// 16 bits, as Windows prints it).
int wsprintfA(LPSTR buffer, LPCSTR format, ...)
{
    if (!buffer || !format) return 0;
    va_list args;
    va_start(args, format);
    size_t length = 0;
    const size_t room = kWsprintfLimit - 1;
    auto append = [&](const char* text, size_t count) {
        if (count > room - length) count = room - length;
        std::memcpy(buffer + length, text, count);
        length += count;
    };
    char number[kWsprintfLimit + 8];
    const char* p = format;
    while (*p && length < room) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            size_t count = next ? static_cast<size_t>(next - p) : std::strlen(p);
            append(p, count);
            p += count;
            continue;
        }
        const char* start = p++;
        bool left = false, zero = false, alternate = false;
        for (;; ++p) {
            if (*p == '-') left = true;
            else if (*p == '0') zero = true;
            else if (*p == '#') alternate = true;
            else break;
        }
        int width = 0;
        while (*p >= '0' && *p <= '9') width = std::min(width * 10 + (*p++ - '0'), static_cast<int>(kWsprintfLimit));
        int precision = -1;
        if (*p == '.') {
            precision = 0;
            for (++p; *p >= '0' && *p <= '9'; ++p)
                precision = std::min(precision * 10 + (*p - '0'), static_cast<int>(kWsprintfLimit));
        }
        if (*p == 'l' || *p == 'h') ++p;  // every integer argument is 32 bits
        char type = *p;
        if (!type) break;
        ++p;
        std::string numeric = "%";
        if (left) numeric += '-';
        if (zero) numeric += '0';
        if (alternate && (type == 'x' || type == 'X')) numeric += '#';
        if (width) numeric += std::to_string(width);
        if (precision >= 0) numeric += "." + std::to_string(precision);
        int n = 0;
        switch (type) {
        case '%': append("%", 1); continue;
        case 'd':
        case 'i': {
            int value = va_arg(args, int);
            n = std::snprintf(number, sizeof number, (numeric + 'd').c_str(), value);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned value = va_arg(args, unsigned);
            n = std::snprintf(number, sizeof number, (numeric + type).c_str(), value);
            break;
        }
        case 'p': {
            void* value = va_arg(args, void*);
            n = std::snprintf(number, sizeof number, "%0*llX", static_cast<int>(2 * sizeof value),
                              static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(value)));
            break;
        }
        case 'c': {
            std::string text = Pad(std::string(1, static_cast<char>(va_arg(args, int))), width, left, zero);
            append(text.data(), text.size());
            continue;
        }
        case 's': {
            const char* value = va_arg(args, const char*);
            if (!value) value = "(null)";
            size_t count = precision >= 0 ? strnlen(value, static_cast<size_t>(precision)) : std::strlen(value);
            std::string text = Pad(std::string(value, count), width, left, zero);
            append(text.data(), text.size());
            continue;
        }
        default:
            // Not a conversion Windows knows: the text goes out as written.
            append(start, static_cast<size_t>(p - start));
            continue;
        }
        if (n > 0) append(number, std::min(static_cast<size_t>(n), sizeof number - 1));
    }
    va_end(args);
    buffer[length] = '\0';
    // Output that fills all 1024 bytes counts them all, the zero included.
    return static_cast<int>(length == room ? kWsprintfLimit : length);
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    std::string utf8Text = platform_cp1251::ToUtf8(text ? text : "");
    std::string utf8Caption = platform_cp1251::ToUtf8(caption ? caption : "Error");
    std::string line = utf8Text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), line.c_str());
    std::fflush(stderr);
    const bool ownerVisible = owner && IsWindow(owner) && (GetWindowLongA(owner, GWL_STYLE) & WS_VISIBLE);
    g_boxes.push_back({owner, text ? text : "", caption ? caption : "", type, ownerVisible});

    // Windows' modal loop ends at once on a pending quit message; so does the box.
    if (platform_user32::QuitPending() || !platform_video_glue::CanShowMessageBox()) return IDOK;
    SDL_MessageBoxButtonData ok{};
    ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    ok.buttonid = IDOK;
    ok.text = "OK";
    SDL_MessageBoxData box{};
    box.flags = (type & 0x70) == MB_ICONERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    box.window = platform_video_glue::MessageBoxParent(owner);
    box.title = utf8Caption.c_str();
    box.message = utf8Text.c_str();
    box.numbuttons = 1;
    box.buttons = &ok;
    int pressed = 0;
    // SDL's box needs the X server's core fonts or zenity; without them the platform's own shows.
    if (SDL_ShowMessageBox(&box, &pressed) < 0 &&
        !platform_video_glue::ShowOwnMessageBox(box.window, box.title, text ? text : ""))
        std::fprintf(stderr, "platform: no message box could be shown: %s\n", SDL_GetError());
    return IDOK;
}

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect) return FALSE;
    rect->left = left;
    rect->top = top;
    rect->right = right;
    rect->bottom = bottom;
    return TRUE;
}

namespace platform_testing {

const std::vector<MessageBoxRecord>& MessageBoxes() { return g_boxes; }

}  // namespace platform_testing
