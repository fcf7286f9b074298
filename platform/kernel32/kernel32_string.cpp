// The lstr* string calls, MulDiv, the current directory and removing folders.
#include <windows.h>

#include "common/codepage1251.h"
#include "kernel32/kernel32_internal.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// lstrcmp and lstrcmpi compare as the user's locale sorts words (CompareString): hyphens and
// apostrophes count only when all else is equal; symbols sort before digits, digits before
// letters; letters by the alphabet (Latin before Cyrillic, with ё after е) without regard to
// case, then lower case before upper case. Symbols among themselves keep their code order.
// Written here since no library at hand sorts Windows-1251 text as Windows does.
struct Weight {
    int primary;    // 0: ignored but at the last level
    int lowerCase;  // 1 for lower-case letters and everything else, 2 for capitals
};

Weight WeightOf(unsigned char byte)
{
    uint32_t c = platform_common::codepage1251::ToCodePoint(byte);
    if (c == '-' || c == '\'' || c == 0xAD) return {0, 1};
    if (c >= '0' && c <= '9') return {0x1000 + static_cast<int>(c), 1};
    if (c >= 'a' && c <= 'z') return {0x2000 + static_cast<int>(c - 'a') * 2, 1};
    if (c >= 'A' && c <= 'Z') return {0x2000 + static_cast<int>(c - 'A') * 2, 2};
    // Cyrillic а..я are U+0430..U+044F, А..Я U+0410..U+042F; ё (U+0451) and Ё (U+0401) sort
    // between е and ж.
    auto cyrillic = [](uint32_t letter) { return 0x3000 + static_cast<int>(letter) * 2; };
    if (c >= 0x430 && c <= 0x44F) return {cyrillic(c - 0x430), 1};
    if (c >= 0x410 && c <= 0x42F) return {cyrillic(c - 0x410), 2};
    if (c == 0x451) return {cyrillic(5) + 1, 1};
    if (c == 0x401) return {cyrillic(5) + 1, 2};
    return {1 + static_cast<int>(c), 1};
}

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

int Compare(const char* first, const char* second, bool caseMatters)
{
    if (!first || !second) return first ? 1 : second ? -1 : 0;
    auto a = reinterpret_cast<const unsigned char*>(first);
    auto b = reinterpret_cast<const unsigned char*>(second);
    // First level: the letters, digits and symbols.
    int caseOrder = 0;
    size_t i = 0, j = 0;
    for (;;) {
        while (a[i] && WeightOf(a[i]).primary == 0) ++i;
        while (b[j] && WeightOf(b[j]).primary == 0) ++j;
        if (!a[i] || !b[j]) {
            if (a[i] || b[j]) return a[i] ? 1 : -1;
            break;
        }
        Weight x = WeightOf(a[i++]), y = WeightOf(b[j++]);
        if (x.primary != y.primary) return Sign(x.primary - y.primary);
        if (!caseOrder) caseOrder = Sign(x.lowerCase - y.lowerCase);
    }
    if (caseMatters && caseOrder) return caseOrder;
    // Last level: the hyphens and apostrophes; a string with more of them sorts after one with
    // fewer, then by the marks themselves.
    std::string marksA, marksB;
    for (i = 0; a[i]; ++i)
        if (WeightOf(a[i]).primary == 0) marksA += static_cast<char>(a[i]);
    for (j = 0; b[j]; ++j)
        if (WeightOf(b[j]).primary == 0) marksB += static_cast<char>(b[j]);
    if (marksA.size() != marksB.size()) return marksA.size() < marksB.size() ? -1 : 1;
    if (marksA != marksB) return Sign(marksA.compare(marksB));
    return caseMatters ? Sign(std::strcmp(first, second)) : 0;
}

}  // namespace

int WINAPI lstrcmpA(LPCSTR first, LPCSTR second) { return Compare(first, second, true); }

int WINAPI lstrcmpiA(LPCSTR first, LPCSTR second) { return Compare(first, second, false); }

// The lstr copies give null for a null pointer instead of a fault, as Windows does.
LPSTR WINAPI lstrcpyA(LPSTR destination, LPCSTR source)
{
    if (!destination || !source) return nullptr;
    std::memmove(destination, source, std::strlen(source) + 1);
    return destination;
}

// At most maxLength - 1 characters and the zero; a negative length sets no limit, as the
// length is unsigned on Windows.
LPSTR WINAPI lstrcpynA(LPSTR destination, LPCSTR source, int maxLength)
{
    if (!destination || (!source && maxLength != 0)) return nullptr;
    if (maxLength == 0) return destination;
    size_t limit = maxLength < 0 ? SIZE_MAX : static_cast<size_t>(maxLength) - 1;
    size_t length = 0;
    while (length < limit && source[length]) ++length;
    std::memmove(destination, source, length);
    destination[length] = '\0';
    return destination;
}

LPSTR WINAPI lstrcatA(LPSTR destination, LPCSTR source)
{
    if (!destination || !source) return nullptr;
    std::memmove(destination + std::strlen(destination), source, std::strlen(source) + 1);
    return destination;
}

// number * numerator / denominator in 64 bits, rounded half away from zero; -1 when the
// denominator is zero or the result does not fit.
int WINAPI MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0) return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    int64_t half = divisor / 2;
    int64_t result = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
    // -2^31 counts as overflow too, as on Windows.
    if (result > INT32_MAX || result <= INT32_MIN) return -1;
    return static_cast<int>(result);
}

// The working directory with backslashes, as GetModuleFileNameA gives the program's path.
DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    std::string path;
    for (size_t capacity = 256;; capacity *= 2) {
        path.resize(capacity);
        if (getcwd(&path[0], capacity)) break;
        if (errno != ERANGE) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
    }
    path.resize(std::strlen(path.c_str()));
    path = platform_common::codepage1251::FromUtf8(path.c_str(), path.size());
    for (char& c : path)
        if (c == '/') c = '\\';
    // Too small a buffer: the size it needs, zero included, and nothing written.
    if (!buffer || size <= path.size()) return static_cast<DWORD>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR pathName)
{
    if (!pathName || !*pathName) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    std::string path = platform_kernel32::HostPath(pathName);
    if (chdir(path.c_str()) != 0) {
        SetLastError(errno == ENOTDIR  ? ERROR_DIRECTORY
                     : errno == EACCES ? ERROR_ACCESS_DENIED
                                       : ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI RemoveDirectoryA(LPCSTR pathName)
{
    if (!pathName || !*pathName) {
        SetLastError(pathName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path = platform_kernel32::HostPath(pathName);
    if (rmdir(path.c_str()) != 0) {
        SetLastError(errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY
                     : errno == ENOTDIR                    ? ERROR_DIRECTORY
                     : errno == ENOENT                     ? ERROR_FILE_NOT_FOUND
                                                           : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
