// kernel32's process calls: the program's file name, debug output, string length.
#include <windows.h>

#include "common/codepage1251.h"
#include "common/program.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

// The program's path with backslashes, so that a game cutting it at the last '\\' finds its
// folder; file calls take the path back as it is.
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    if (module && module != GetModuleHandleA(nullptr)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const std::string target = platform_common::ProgramPath();
    if (target.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    std::string path = platform_common::codepage1251::FromUtf8(target.data(), target.size());
    for (char& c : path)
        if (c == '/') c = '\\';
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Cut to the buffer with its zero, as Windows does since Vista.
    if (path.size() >= size) {
        std::memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

// No debugger listens here: the text goes to standard error, as written (Windows-1251 bytes
// shown as UTF-8).
void WINAPI OutputDebugStringA(LPCSTR text)
{
    if (!text) return;
    std::string utf8 = platform_common::codepage1251::ToUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

int WINAPI lstrlenA(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }
