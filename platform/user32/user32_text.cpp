// user32's text calls: wsprintfA with the platform's conversions and 1024-byte limit, and
// MessageBoxA, which reports on standard error and shows a box where a user can see it: SDL's,
// or the platform's own where SDL's cannot open.
#include "sdl/message_box_glue.h"
#include "user32/user32_glue.h"
#include "user32/user32_internal.h"

#include "testing.h"
#include "common/codepage1251.h"
#include "common/hooks.h"
#include "common/state.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kWsprintfLimit = 1024;  // bytes, the terminating zero included

struct Boxes {
    std::vector<platform_testing::MessageBoxRecord> boxes;
};

Boxes& State() { return platform_common::KeptState<Boxes>(); }

const int kRegistered = (platform_common::hooks::OnReset([] { State().boxes.clear(); }), 0);

// Text padded to `width` as printf pads it: spaces, or zeros before it with the '0' flag.
std::string Pad(std::string text, int width, bool left, bool zero)
{
    if (static_cast<int>(text.size()) >= width) return text;
    size_t fill = static_cast<size_t>(width) - text.size();
    if (left) return text + std::string(fill, ' ');
    return std::string(fill, zero ? '0' : ' ') + text;
}

// wsprintfA's output: text past the limit is dropped.
class Output {
public:
    explicit Output(char* buffer) : buffer_(buffer) {}
    void Append(const char* text, size_t count)
    {
        if (count > kRoom - length_) count = kRoom - length_;
        std::memcpy(buffer_ + length_, text, count);
        length_ += count;
    }
    void Append(const std::string& text) { Append(text.data(), text.size()); }
    bool Full() const { return length_ == kRoom; }
    // Ends the text; output that fills all 1024 bytes counts them all, the zero included.
    int Finish()
    {
        buffer_[length_] = '\0';
        return static_cast<int>(Full() ? kWsprintfLimit : length_);
    }

private:
    static constexpr size_t kRoom = kWsprintfLimit - 1;
    char* buffer_;
    size_t length_ = 0;
};

// One conversion: %[flags][width][.precision][h|l]type.
struct Conversion {
    bool left = false, zero = false, alternate = false;
    int width = 0;
    int precision = -1;  // none
    char type = '\0';
};

// Reads the conversion that follows a '%'; returns where its type stands.
const char* ParseConversion(const char* p, Conversion* c)
{
    for (;; ++p) {
        if (*p == '-')
            c->left = true;
        else if (*p == '0')
            c->zero = true;
        else if (*p == '#')
            c->alternate = true;
        else
            break;
    }
    while (*p >= '0' && *p <= '9')
        c->width = std::min(c->width * 10 + (*p++ - '0'), static_cast<int>(kWsprintfLimit));
    if (*p == '.') {
        c->precision = 0;
        for (++p; *p >= '0' && *p <= '9'; ++p)
            c->precision =
                std::min(c->precision * 10 + (*p - '0'), static_cast<int>(kWsprintfLimit));
    }
    if (*p == 'l' || *p == 'h') ++p;  // every integer argument is 32 bits
    c->type = *p;
    return p;
}

// A number formatted by snprintf with the conversion's flags, width and precision.
template <typename T>
void AppendNumber(const Conversion& c, T value, Output* out)
{
    std::string pattern = "%";
    if (c.left) pattern += '-';
    if (c.zero) pattern += '0';
    if (c.alternate && (c.type == 'x' || c.type == 'X')) pattern += '#';
    if (c.width) pattern += std::to_string(c.width);
    if (c.precision >= 0) pattern += "." + std::to_string(c.precision);
    pattern += c.type;  // snprintf's %i is %d
    char number[kWsprintfLimit + 8];
    const int n = std::snprintf(number, sizeof number, pattern.c_str(), value);
    if (n > 0) out->Append(number, std::min(static_cast<size_t>(n), sizeof number - 1));
}

// Formats a conversion with the next argument. A type wsprintfA does not know takes none and
// stands for itself, after as many spaces as a right-aligned width (as Wine writes it).
void AppendConversion(const Conversion& c, va_list* args, Output* out)
{
    switch (c.type) {
    case '%': out->Append("%", 1); break;
    case 'd':
    case 'i': AppendNumber(c, va_arg(*args, int), out); break;
    case 'u':
    case 'x':
    case 'X': AppendNumber(c, va_arg(*args, unsigned), out); break;
    case 'p': {
        char number[2 * sizeof(void*) + 1];
        void* value = va_arg(*args, void*);
        std::snprintf(number, sizeof number, "%0*llX", static_cast<int>(2 * sizeof value),
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(value)));
        out->Append(number, std::strlen(number));
        break;
    }
    case 'c':
        out->Append(
            Pad(std::string(1, static_cast<char>(va_arg(*args, int))), c.width, c.left, c.zero));
        break;
    case 's': {
        const char* value = va_arg(*args, const char*);
        if (!value) value = "(null)";
        size_t count = c.precision >= 0 ? strnlen(value, static_cast<size_t>(c.precision))
                                        : std::strlen(value);
        out->Append(Pad(std::string(value, count), c.width, c.left, c.zero));
        break;
    }
    default:
        if (!c.left) out->Append(std::string(static_cast<size_t>(c.width), ' '));
        out->Append(&c.type, 1);
        break;
    }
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
    Output out(buffer);
    const char* p = format;
    while (*p && !out.Full()) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            size_t count = next ? static_cast<size_t>(next - p) : std::strlen(p);
            out.Append(p, count);
            p += count;
            continue;
        }
        Conversion conversion;
        const char* type = ParseConversion(p + 1, &conversion);
        if (!*type) break;
        AppendConversion(conversion, &args, &out);
        p = type + 1;
    }
    va_end(args);
    return out.Finish();
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    std::string utf8Text = platform_common::codepage1251::ToUtf8(text ? text : "");
    std::string utf8Caption = platform_common::codepage1251::ToUtf8(caption ? caption : "Error");
    std::string line = utf8Text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), line.c_str());
    std::fflush(stderr);
    const bool ownerVisible =
        owner && IsWindow(owner) && (GetWindowLongA(owner, GWL_STYLE) & WS_VISIBLE);
    State().boxes.push_back({owner, text ? text : "", caption ? caption : "", type, ownerVisible});

    // Windows' modal loop ends at once on a pending quit message; so does the box.
    if (platform_user32::QuitPending() || !platform_sdl::message_box::CanShowMessageBox())
        return IDOK;
    platform_user32::Window* window = platform_user32::FindWindow(owner);
    const bool shown = window && window->visible && !window->minimized;
    platform_user32::BoxText painter;
    std::string why;
    if (!platform_sdl::message_box::ShowMessageBox(owner, shown, (type & 0x70) == MB_ICONERROR,
                                                   utf8Caption.c_str(), utf8Text.c_str(),
                                                   text ? text : "", painter, &why))
        std::fprintf(stderr, "platform: no message box could be shown: %s\n", why.c_str());
    return IDOK;
}

namespace platform_testing {

const std::vector<MessageBoxRecord>& MessageBoxes() { return State().boxes; }

}  // namespace platform_testing
