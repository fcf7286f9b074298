// The program's resources as user32 reads them: icons embedded at build time
// (PlatformRegisterIcon) or from the program's resource script (group icons, through
// FindResource), LoadIconA, LoadCursorA, LoadStringA and the module handle. Icon files are
// parsed here because SDL2 reads no .ico.
#include "user32/user32_internal.h"

#include "common/codepage1251.h"
#include "common/state.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr DWORD kErrorResourceNameNotFound = 1814;
constexpr DWORD kErrorModNotFound = 126;
constexpr uintptr_t kModuleHandle = 0x00400000;  // the image base of a Windows program
// Each handle is a plain number, so its range tells its kind. Predefined ids end at 32651
// (0x7F8B), so stock icon handles stop at 0x00A27F8B, below the cursor base.
constexpr uintptr_t kIconBase = 0x00A10000;      // program icons: kIconBase + index
constexpr uintptr_t kStockIconBase = 0x00A20000;
constexpr uintptr_t kStockCursorBase = 0x00A30000;
constexpr unsigned kPredefinedFirst = 32512, kPredefinedLast = 32651;  // IDC_/IDI_ resources

struct Icon {
    int id;  // -1 for an icon from the resource script
    const unsigned char* data;
    size_t size;
    std::shared_ptr<platform_sdl::video::IconImage> image;  // parsed on first use
    bool parsed;
    HRSRC group;                      // the group icon resource it was made from, or null
    std::vector<unsigned char> file;  // the .ico file made from that group
};

struct IconTable {
    std::vector<Icon> icons;
};

std::vector<Icon>& Icons() { return platform_common::KeptState<IconTable>().icons; }

uint32_t Read16(const unsigned char* p) { return p[0] | p[1] << 8; }
uint32_t Read32(const unsigned char* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The image of an .ico file with the most pixels and colours as ARGB pixels: the DIB's colour
// table or direct colours, transparent where the AND mask is set (or by alpha at 32 bits).
// Null for anything that is not such a file.
std::shared_ptr<platform_sdl::video::IconImage> ParseIcon(const unsigned char* data, size_t size)
{
    if (size < 6 || Read16(data) != 0 || Read16(data + 2) != 1) return nullptr;
    uint32_t count = Read16(data + 4);
    if (count == 0 || size < 6 + 16 * static_cast<size_t>(count)) return nullptr;
    const unsigned char* best = nullptr;
    uint32_t bestScore = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = data + 6 + 16 * i;
        uint32_t w = entry[0] ? entry[0] : 256, h = entry[1] ? entry[1] : 256;
        uint32_t score = w * h * 64 + Read16(entry + 6);
        if (score > bestScore) best = entry, bestScore = score;
    }
    uint32_t bytes = Read32(best + 8), offset = Read32(best + 12);
    if (offset > size || bytes > size - offset || bytes < 40) return nullptr;
    const unsigned char* dib = data + offset;
    uint32_t headerSize = Read32(dib);
    int32_t width = static_cast<int32_t>(Read32(dib + 4));
    int32_t height = static_cast<int32_t>(Read32(dib + 8)) / 2;  // colour image, then mask
    uint32_t bits = Read16(dib + 14), compression = Read32(dib + 16), used = Read32(dib + 32);
    if (headerSize < 40 || headerSize > bytes || width <= 0 || width > 256 || height <= 0 ||
        height > 256 || compression != 0)
        return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return nullptr;
    uint32_t colours = bits <= 8 ? (used && used <= (1u << bits) ? used : 1u << bits) : 0;
    size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    size_t maskRowBytes = ((static_cast<size_t>(width) + 31) / 32) * 4;
    size_t needed =
        headerSize + 4 * colours + (rowBytes + maskRowBytes) * static_cast<size_t>(height);
    if (needed > bytes) return nullptr;
    const unsigned char* table = dib + headerSize;
    const unsigned char* pixels = table + 4 * colours;
    const unsigned char* mask = pixels + rowBytes * static_cast<size_t>(height);

    auto image = std::make_shared<platform_sdl::video::IconImage>();
    image->width = width;
    image->height = height;
    image->argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    bool anyAlpha = false;
    for (int32_t y = 0; y < height; ++y) {
        const unsigned char* row =
            pixels + rowBytes * static_cast<size_t>(height - 1 - y);  // bottom-up
        for (int32_t x = 0; x < width; ++x)
            if (bits == 32 && row[4 * x + 3]) anyAlpha = true;
    }
    for (int32_t y = 0; y < height; ++y) {
        size_t source = static_cast<size_t>(height - 1 - y);
        const unsigned char* row = pixels + rowBytes * source;
        const unsigned char* maskRow = mask + maskRowBytes * source;
        uint32_t* out = image->argb.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t b, g, r, a = 255;
            if (bits <= 8) {
                uint32_t bit = static_cast<uint32_t>(x) * bits;
                uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                const unsigned char* colour = table + 4 * (index < colours ? index : 0);
                b = colour[0], g = colour[1], r = colour[2];
            } else {
                const unsigned char* p = row + static_cast<size_t>(x) * (bits / 8);
                b = p[0], g = p[1], r = p[2];
                if (bits == 32 && anyAlpha) a = p[3];
            }
            if (!anyAlpha && (maskRow[x / 8] >> (7 - x % 8) & 1)) a = 0;
            out[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return image;
}

}  // namespace

void PlatformRegisterIcon(int id, const unsigned char* data, size_t size)
{
    for (auto& icon : Icons()) {
        if (icon.id == id) {
            icon = Icon{id, data, size, nullptr, false, nullptr, {}};
            return;
        }
    }
    Icons().push_back(Icon{id, data, size, nullptr, false, nullptr, {}});
}

// The picture of a program icon handle, or null (stock icons have none).
const platform_sdl::video::IconImage* PlatformIconImage(HICON handle)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value < kIconBase || value - kIconBase >= Icons().size()) return nullptr;
    Icon& icon = Icons()[value - kIconBase];
    if (!icon.parsed) {
        icon.image = ParseIcon(icon.data, icon.size);
        icon.parsed = true;
    }
    return icon.image.get();
}

namespace {

// The .ico file of a group icon resource: its directory, each entry's image from the icon
// resource the entry names (a group entry is an .ico entry with the image's id in place of
// its offset). Empty when an image is missing or the group is malformed.
std::vector<unsigned char> IcoFromGroup(HRSRC group)
{
    const auto* dir = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, group)));
    DWORD size = SizeofResource(nullptr, group);
    if (!dir || size < 6 || Read16(dir + 2) != 1) return {};
    uint32_t count = Read16(dir + 4);
    if (count == 0 || size < 6 + 14 * static_cast<size_t>(count)) return {};
    std::vector<unsigned char> file(dir, dir + 6);
    std::vector<unsigned char> images;
    size_t offset = 6 + 16 * static_cast<size_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = dir + 6 + 14 * i;
        HRSRC image = FindResourceA(nullptr, MAKEINTRESOURCEA(Read16(entry + 12)), RT_ICON);
        if (!image) return {};
        const auto* bytes =
            static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, image)));
        DWORD bytesSize = SizeofResource(nullptr, image);
        uint32_t at = static_cast<uint32_t>(offset + images.size());
        file.insert(file.end(), entry, entry + 8);
        for (uint32_t value : {bytesSize, at})
            for (int shift = 0; shift < 32; shift += 8)
                file.push_back(static_cast<unsigned char>(value >> shift));
        images.insert(images.end(), bytes, bytes + bytesSize);
    }
    file.insert(file.end(), images.begin(), images.end());
    return file;
}

// The handle of the icon of the resource script's group icon `name`, made on first use.
HICON IconFromResources(LPCSTR name)
{
    HRSRC group = FindResourceA(nullptr, name, RT_GROUP_ICON);
    if (!group) return nullptr;
    auto& icons = Icons();
    for (size_t i = 0; i < icons.size(); ++i)
        if (icons[i].group == group) return reinterpret_cast<HICON>(kIconBase + i);
    std::vector<unsigned char> file = IcoFromGroup(group);
    if (file.empty()) return nullptr;
    Icon icon{-1, nullptr, 0, nullptr, false, group, std::move(file)};
    icon.data = icon.file.data();
    icon.size = icon.file.size();
    icons.push_back(std::move(icon));
    HICON handle = reinterpret_cast<HICON>(kIconBase + icons.size() - 1);
    return PlatformIconImage(handle) ? handle : nullptr;
}

}  // namespace

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    if (!instance && (id >> 16) == 0 && id >= kPredefinedFirst && id <= kPredefinedLast)
        return reinterpret_cast<HICON>(kStockIconBase + id);
    DWORD error = kErrorResourceNameNotFound;
    if (instance && name) {
        auto& icons = Icons();
        if ((id >> 16) == 0)
            for (size_t i = 0; i < icons.size(); ++i)
                if (icons[i].id >= 0 && static_cast<uintptr_t>(icons[i].id) == id &&
                    PlatformIconImage(reinterpret_cast<HICON>(kIconBase + i)))
                    return reinterpret_cast<HICON>(kIconBase + i);
        if (HICON icon = IconFromResources(name)) return icon;
        error = ERROR_RESOURCE_TYPE_NOT_FOUND;  // as Wine answers for an icon not there
    }
    SetLastError(error);
    return nullptr;
}

// Strings sit in blocks of sixteen (string table resource id / 16 + 1), each a length and
// that many UTF-16 units; the A call gives them in the ANSI code page (Windows-1251 here).
int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = 0;
    HRSRC block = FindResourceA(instance, MAKEINTRESOURCEA((id >> 4) + 1), RT_STRING);
    if (!block) {
        SetLastError(kErrorResourceNameNotFound);
        return 0;
    }
    const auto* at = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, block)));
    const unsigned char* end = at + SizeofResource(nullptr, block);
    for (UINT index = 0; index < (id & 15); ++index) {
        if (end - at < 2) return 0;
        size_t length = Read16(at);
        if (static_cast<size_t>(end - at - 2) / 2 < length) return 0;
        at += 2 + 2 * length;
    }
    if (end - at < 2) return 0;
    size_t length = Read16(at);
    if (static_cast<size_t>(end - at - 2) / 2 < length) return 0;
    size_t copied = std::min(length, static_cast<size_t>(bufferSize - 1));
    for (size_t i = 0; i < copied; ++i) {
        int byte = platform_common::codepage1251::FromCodePoint(Read16(at + 2 + 2 * i));
        buffer[i] = static_cast<char>(byte < 0 ? '?' : byte);
    }
    buffer[copied] = 0;
    return static_cast<int>(copied);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    // Only predefined cursors exist: 32512 gives 0x00A37F00, and a non-null instance fails.
    if (!instance && id >= kPredefinedFirst && id <= kPredefinedLast)
        return reinterpret_cast<HCURSOR>(kStockCursorBase + id);
    SetLastError(kErrorResourceNameNotFound);
    return nullptr;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName)
{
    // Only a null name succeeds; any module name, even the program's own, reports not found.
    if (!moduleName) return reinterpret_cast<HMODULE>(kModuleHandle);
    SetLastError(kErrorModNotFound);
    return nullptr;
}
