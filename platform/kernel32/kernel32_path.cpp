// Win32 paths on the host's file system: Windows-1251 names with backslashes become UTF-8
// paths with slashes, and a path that does not exist as written is looked up part by part
// without regard to case, as file names are on Windows.
#include "kernel32/kernel32_internal.h"

#include "common/codepage1251.h"

#include <cstdint>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// The next code point of UTF-8 text at `at` (malformed bytes stand for themselves).
uint32_t NextCodePoint(const std::string& text, size_t& at)
{
    unsigned char lead = static_cast<unsigned char>(text[at++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t code = extra ? lead & (0x3F >> extra) : lead;
    for (int i = 0; i < extra; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return lead;
        code = code << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return code;
}

// Simple case folding of the scripts Windows-1251 names are written in: Latin (with
// Latin-1's letters) and Cyrillic. The C library's towlower depends on the process's
// locale, which a game never sets; this does not.
uint32_t Fold(uint32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ
    if (c >= 0x490 && c <= 0x4BF && c % 2 == 0) return c + 1;  // Ґ and the other paired letters
    return c;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
        if (Fold(NextCodePoint(a, i)) != Fold(NextCodePoint(b, j))) return false;
    return i == a.size() && j == b.size();
}

bool Exists(const std::string& path)
{
    struct stat st{};
    return lstat(path.c_str(), &st) == 0;
}

// The entry of `directory` whose name equals `name` without regard to case, or "".
std::string FindIgnoringCase(const std::string& directory, const std::string& name)
{
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (SameIgnoringCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

namespace platform_kernel32 {

std::string HostPath(const char* win32Path)
{
    std::string path = platform_cp1251::ToUtf8(win32Path);
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || Exists(path)) return path;

    // Part by part: each one as written where it exists, else the entry that matches it
    // without regard to case; from the first part that has neither, the rest as written.
    std::string resolved = path[0] == '/' ? "/" : "";
    size_t at = resolved.size();
    bool lost = false;
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(at, slash - at);
        bool last = slash == path.size();
        at = slash + 1;
        if (part.empty()) continue;
        std::string candidate = resolved.empty() || resolved.back() == '/' ? resolved + part : resolved + "/" + part;
        if (!lost && part != "." && part != ".." && !Exists(candidate)) {
            std::string match = FindIgnoringCase(resolved, part);
            if (!match.empty())
                candidate = resolved.empty() || resolved.back() == '/' ? resolved + match : resolved + "/" + match;
            else
                lost = true;
        }
        resolved = candidate;
        if (last) break;
    }
    if (path.back() == '/' && resolved.back() != '/') resolved += '/';
    return resolved;
}

}  // namespace platform_kernel32
