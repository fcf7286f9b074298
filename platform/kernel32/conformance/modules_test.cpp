// LoadLibrary and GetProcAddress of the system libraries a game looks up at run time.
#include <windows.h>
#include <ddraw.h>

#include "support/conformance.h"

namespace {

// Loads system libraries by name, looks up entries in them and calls some of these through the
// addresses found, then checks the error codes of failed loads, lookups and releases. A module
// handle is one counted reference per successful load, so a test pairs its loads with FreeLibrary
// calls and uses an entry's address only before the last release.
TEST(Modules, SystemLibrariesLoadByNameWithoutRegardToCaseOrExtension)
{
    const struct {
        const char* file;
        const char* entry;
    } cases[] = {
        {"ddraw.dll", "DirectDrawCreate"},
        {"ddraw.dll", "DirectDrawCreateEx"},
        {"DDRAW", "DirectDrawEnumerateA"},
        {"ddraw", "DirectDrawCreateClipper"},
        {"DSound.DLL", "DirectSoundCreate"},
        {"dsound", "DirectSoundEnumerateA"},
        {"dinput.dll", "DirectInputCreateA"},
        {"dinput", "DirectInputCreateEx"},
        {"winmm.dll", "timeGetTime"},
        {"winmm", "joyGetPosEx"},
        {"winmm", "PlaySoundA"},
        {"KERNEL32.DLL", "GetTickCount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        HMODULE module = LoadLibraryA(c.file);
        ASSERT_NE(module, nullptr);
        // Loading again adds a second reference, which is why two releases follow below.
        EXPECT_EQ(LoadLibraryA(c.file), module) << "loaded again: the same module";
        EXPECT_NE(GetProcAddress(module, c.entry), nullptr) << c.entry;
        EXPECT_TRUE(FreeLibrary(module));
        EXPECT_TRUE(FreeLibrary(module));
    }
    // The two handles are equal but stand for two references, so both are freed.
    HMODULE lower = LoadLibraryA("ddraw.dll"), upper = LoadLibraryA("DDRAW.DLL");
    EXPECT_EQ(lower, upper) << "one library under both names";
    FreeLibrary(lower);
    FreeLibrary(upper);
}

// What GetProcAddress gives is the function itself: called through the pointer, the clock runs.
TEST(Modules, AnEntryPointCalledThroughItsAddressWorks)
{
    HMODULE winmm = LoadLibraryA("winmm.dll");
    ASSERT_NE(winmm, nullptr);
    typedef DWORD(WINAPI * TimeGetTime)(void);
    // The step through void (*)() keeps GCC's cast-function-type warning quiet; the pointer's real
    // type must still carry WINAPI, or the 32-bit call would use the wrong convention.
    auto timeGetTimeAt = reinterpret_cast<TimeGetTime>(
        reinterpret_cast<void (*)()>(GetProcAddress(winmm, "timeGetTime")));
    ASSERT_NE(timeGetTimeAt, nullptr);
    DWORD before = timeGetTimeAt();
    Sleep(30);
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x0000000E gives
    // 30.
    DWORD elapsed = timeGetTimeAt() - before;
    EXPECT_GE(elapsed, 29u);
    // A clock that ran backwards by 1 would give 0xFFFFFFFF, which passes the lower bound; this
    // upper bound catches it.
    EXPECT_LT(elapsed, 0x80000000u);
    FreeLibrary(winmm);
}

// As a game makes its DirectDraw object without linking ddraw: through the entry's address.
TEST(Modules, DirectDrawCreateFoundAtRunTimeMakesAnObject)
{
    HMODULE ddraw = LoadLibraryA("ddraw.dll");
    ASSERT_NE(ddraw, nullptr);
    typedef HRESULT(WINAPI * Create)(GUID*, LPDIRECTDRAW*, IUnknown*);
    auto create = reinterpret_cast<Create>(
        reinterpret_cast<void (*)()>(GetProcAddress(ddraw, "DirectDrawCreate")));
    ASSERT_NE(create, nullptr);
    LPDIRECTDRAW directDraw = nullptr;
    EXPECT_EQ(create(nullptr, &directDraw, nullptr), DD_OK);
    ASSERT_NE(directDraw, nullptr);
    // Release returns the references left, so zero shows that create handed out exactly one. It
    // must come before FreeLibrary, as the object's code lives in the module.
    EXPECT_EQ(directDraw->Release(), 0u);
    FreeLibrary(ddraw);
}

TEST(Modules, UnknownLibrariesAndEntriesGiveWindowsErrors)
{
    const struct {
        const char* file;
    } missing[] = {{"nosuchlibrary.dll"}, {"nosuchlibrary"}, {""}, {nullptr}};
    for (const auto& m : missing) {
        SCOPED_TRACE(m.file ? m.file : "null");
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(m.file), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    }

    HMODULE ddraw = LoadLibraryA("ddraw.dll");
    ASSERT_NE(ddraw, nullptr);
    HMODULE bad = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x12345678));
    // File names ignore case, entry names do not. A null module is valid here and means the
    // program itself, so only the entry is missing; the made-up handle fails as a module instead.
    const struct {
        const char* what;
        HMODULE module;
        const char* name;
        DWORD error;
    } entries[] = {
        {"another case", ddraw, "directdrawcreateex", ERROR_PROC_NOT_FOUND},
        {"no such entry", ddraw, "NoSuchEntryPoint", ERROR_PROC_NOT_FOUND},
        {"the program's own module", nullptr, "DirectDrawCreateEx", ERROR_PROC_NOT_FOUND},
        {"no module", bad, "DirectDrawCreateEx", ERROR_MOD_NOT_FOUND},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.what);
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(e.module, e.name), nullptr);
        EXPECT_EQ(GetLastError(), e.error);
    }
    EXPECT_TRUE(FreeLibrary(ddraw));

    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(bad));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    SetLastError(0);
    // Unlike in GetProcAddress, null does not stand for the program here: it is an invalid handle,
    // with a different error from the made-up one.
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

}  // namespace
