// Win32 paths on the host's file system: Windows-1251 names with backslashes become UTF-8
// paths with slashes, and a path that does not exist as written is looked up part by part
// without regard to case, as file names are on Windows.
#include "kernel32/kernel32_internal.h"

#include "common/codepage1251.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform_kernel32 {

std::string HostPath(const char* win32Path)
{
    std::string path = platform_common::codepage1251::ToUtf8(win32Path);
    for (char& c : path)
        if (c == '\\') c = '/';
    struct stat st {};
    if (path.empty() || lstat(path.c_str(), &st) == 0) return path;

    // Part by part, from the folder reached so far held open, so a part costs the same however
    // deep it lies: each one as written where it exists, else the entry that matches it without
    // regard to case; from the first part that has neither, the rest as written.
    std::string resolved = path[0] == '/' ? "/" : "";
    int folder = path[0] == '/' ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
    bool lost = folder == -1;
    size_t at = resolved.size();
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(at, slash - at);
        bool last = slash == path.size();
        at = slash + 1;
        if (part.empty()) continue;
        if (!lost && part != "." && part != ".." &&
            fstatat(folder, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            std::string match = FindIgnoringCase(folder, part);
            if (!match.empty())
                part = match;
            else
                lost = true;
        }
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        resolved += part;
        if (last) break;
        if (!lost) {
            int next = openat(folder, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folder != AT_FDCWD) close(folder);
            folder = next;
            lost = next == -1;
        }
    }
    if (folder >= 0) close(folder);
    if (path.back() == '/' && resolved.back() != '/') resolved += '/';
    return resolved;
}

}  // namespace platform_kernel32
