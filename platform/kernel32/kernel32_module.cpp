// LoadLibrary and GetProcAddress for the system libraries the platform stands in for: each is
// built in, so loading one finds it by name and GetProcAddress gives its entry points from a
// table, as a game that looks up DirectDrawCreate at run time expects. Other libraries are not
// found.
#include <windows.h>
#include <ddraw.h>
#include <dinput.h>
#include <dsound.h>
#include <mmsystem.h>

#include "common/state.h"

#include <cstring>
#include <mutex>
#include <string>

namespace {

struct Export {
    const char* name;
    FARPROC address;
};

// Through the generic function pointer type, as a caller casts FARPROC back to the real type.
template <typename Function>
FARPROC Address(Function* function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

const Export kDdraw[] = {
    {"DirectDrawCreate", Address(&DirectDrawCreate)},
    {"DirectDrawCreateClipper", Address(&DirectDrawCreateClipper)},
    {"DirectDrawCreateEx", Address(&DirectDrawCreateEx)},
    {"DirectDrawEnumerateA", Address(&DirectDrawEnumerateA)},
};
const Export kDsound[] = {
    {"DirectSoundCreate", Address(&DirectSoundCreate)},
    {"DirectSoundEnumerateA", Address(&DirectSoundEnumerateA)},
};
const Export kDinput[] = {
    {"DirectInputCreateA", Address(&DirectInputCreateA)},
    {"DirectInputCreateEx", Address(&DirectInputCreateEx)},
};
const Export kWinmm[] = {
    {"PlaySoundA", Address(&PlaySoundA)},
    {"joyGetNumDevs", Address(&joyGetNumDevs)},
    {"joyGetPos", Address(&joyGetPos)},
    {"joyGetPosEx", Address(&joyGetPosEx)},
    {"timeBeginPeriod", Address(&timeBeginPeriod)},
    {"timeEndPeriod", Address(&timeEndPeriod)},
    {"timeGetTime", Address(&timeGetTime)},
};
const Export kKernel32[] = {
    {"GetTickCount", Address(&GetTickCount)},
    {"QueryPerformanceCounter", Address(&QueryPerformanceCounter)},
    {"QueryPerformanceFrequency", Address(&QueryPerformanceFrequency)},
    {"Sleep", Address(&Sleep)},
};

struct Library {
    const char* name;  // lower case, without ".dll"
    const Export* exports;
    size_t count;
};

template <size_t N>
constexpr Library Make(const char* name, const Export (&exports)[N])
{
    return Library{name, exports, N};
}

const Library kLibraries[] = {
    Make("ddraw", kDdraw),        Make("dsound", kDsound),         Make("dinput", kDinput),
    Make("winmm", kWinmm),        Make("kernel32", kKernel32),     Library{"user32", nullptr, 0},
    Library{"gdi32", nullptr, 0}, Library{"advapi32", nullptr, 0},
};
constexpr size_t kLibraryCount = sizeof kLibraries / sizeof kLibraries[0];

// A module handle is the address of its entry in this table of load counts, so a handle that
// is none of them is told apart without a lookup of its own.
struct Loaded {
    std::mutex mutex;
    unsigned counts[kLibraryCount] = {};
};

Loaded& State() { return platform_common::KeptState<Loaded>(); }

HMODULE HandleOf(size_t index) { return reinterpret_cast<HMODULE>(&State().counts[index]); }

// The index of a module handle, or kLibraryCount.
size_t IndexOf(HMODULE module)
{
    auto* count = reinterpret_cast<unsigned*>(module);
    for (size_t i = 0; i < kLibraryCount; ++i)
        if (count == &State().counts[i]) return i;
    return kLibraryCount;
}

// The library a file name names: its last part, without regard to case, with or without
// ".dll".
size_t Find(const char* fileName)
{
    const char* base = fileName;
    for (const char* c = fileName; *c; ++c)
        if (*c == '\\' || *c == '/') base = c + 1;
    std::string name;
    for (const char* c = base; *c; ++c)
        name += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
        name.resize(name.size() - 4);
    for (size_t i = 0; i < kLibraryCount; ++i)
        if (name == kLibraries[i].name) return i;
    return kLibraryCount;
}

}  // namespace

HMODULE WINAPI LoadLibraryA(LPCSTR fileName)
{
    size_t index = fileName ? Find(fileName) : kLibraryCount;
    if (index == kLibraryCount) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(State().mutex);
    ++State().counts[index];
    return HandleOf(index);
}

BOOL WINAPI FreeLibrary(HMODULE module)
{
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    size_t index = IndexOf(module);
    std::lock_guard<std::mutex> lock(State().mutex);
    if (index == kLibraryCount || State().counts[index] == 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    --State().counts[index];
    return TRUE;
}

// By name only; an ordinal (a name below 0x10000) finds nothing.
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName)
{
    size_t index = IndexOf(module);
    if (index == kLibraryCount) {
        SetLastError(module ? ERROR_MOD_NOT_FOUND : ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    if (reinterpret_cast<uintptr_t>(procName) >= 0x10000) {
        const Library& library = kLibraries[index];
        for (size_t i = 0; i < library.count; ++i)
            if (std::strcmp(library.exports[i].name, procName) == 0)
                return library.exports[i].address;
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}
