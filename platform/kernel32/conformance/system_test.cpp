// kernel32's clocks, the program's file name and string calls.
#include <windows.h>

#include "support/conformance.h"

#include <cstring>
#include <ctime>
#include <string>

namespace {

TEST(Clocks, TickCountAndPerformanceCounterAdvanceWithSleep)
{
    LARGE_INTEGER frequency{}, before{}, after{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_GT(frequency.QuadPart, 1000) << "finer than milliseconds";
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    DWORD ticks = GetTickCount();
    Sleep(60);
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    DWORD elapsedTicks = GetTickCount() - ticks;
    int64_t elapsedCounts = after.QuadPart - before.QuadPart;
    EXPECT_GE(elapsedCounts, frequency.QuadPart * 60 / 1000) << "Sleep(60) lasts at least 60 ms";
    EXPECT_GE(elapsedTicks, 60u - 16u) << "within the tick's resolution";
    // Both count the same time: the tick count agrees with the counter within its resolution.
    int64_t counterMs = elapsedCounts * 1000 / frequency.QuadPart;
    EXPECT_LE(static_cast<int64_t>(elapsedTicks), counterMs + 16);

    LARGE_INTEGER next{};
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(QueryPerformanceCounter(&next));
        ASSERT_GE(next.QuadPart, after.QuadPart) << "never goes back";
        after = next;
    }
}

TEST(Clocks, SleepZeroReturns)
{
    LARGE_INTEGER frequency{}, before{}, after{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    for (int i = 0; i < 100; ++i) Sleep(0);
    QueryPerformanceCounter(&after);
    EXPECT_GE(after.QuadPart, before.QuadPart);
}

TEST(Clocks, LocalTimeIsTheCLibrarysLocalTime)
{
    SYSTEMTIME first{}, second{};
    GetLocalTime(&first);
    std::time_t now = std::time(nullptr);
    GetLocalTime(&second);
    std::tm local = *std::localtime(&now);
    for (const SYSTEMTIME& t : {first, second}) {
        EXPECT_GE(t.wYear, 2024);
        EXPECT_TRUE(t.wMonth >= 1 && t.wMonth <= 12) << t.wMonth;
        EXPECT_TRUE(t.wDay >= 1 && t.wDay <= 31) << t.wDay;
        EXPECT_LE(t.wDayOfWeek, 6);
        EXPECT_LE(t.wHour, 23);
        EXPECT_LE(t.wMinute, 59);
        EXPECT_LE(t.wSecond, 59);
        EXPECT_LE(t.wMilliseconds, 999);
    }
    // Unless a minute ended between the two readings, the C library's time lies in that minute.
    if (first.wMinute == second.wMinute) {
        EXPECT_EQ(second.wYear, local.tm_year + 1900);
        EXPECT_EQ(second.wMonth, local.tm_mon + 1);
        EXPECT_EQ(second.wDay, local.tm_mday);
        EXPECT_EQ(second.wDayOfWeek, local.tm_wday);
        EXPECT_EQ(second.wHour, local.tm_hour);
        EXPECT_EQ(second.wMinute, local.tm_min);
    }
}

#ifdef _WIN32
const char kProgram[] = "\\conformance_kernel32_tests.exe";
#else
const char kProgram[] = "\\conformance_kernel32_tests";
#endif

TEST(Module, FileNameNamesTheProgram)
{
    char path[MAX_PATH * 4];
    std::memset(path, '#', sizeof path);
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, sizeof path);
    EXPECT_EQ(path[length], '\0');
    EXPECT_EQ(std::strlen(path), length);
    std::string name(path);
    ASSERT_GE(name.size(), sizeof kProgram - 1);
    EXPECT_EQ(name.substr(name.size() - (sizeof kProgram - 1)), kProgram) << name;

    // The name is one file calls can open, and its folder one they can find things in.
    HANDLE self =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(self, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    if (self != INVALID_HANDLE_VALUE) {
        char magic[2] = {};
        DWORD done = 0;
        EXPECT_TRUE(ReadFile(self, magic, 2, &done, nullptr));
        EXPECT_GT(GetFileSize(self, nullptr), 1000u);
        CloseHandle(self);
    }
    std::string folder = name.substr(0, name.rfind('\\'));
    HANDLE again = CreateFileA((folder + kProgram).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    if (again != INVALID_HANDLE_VALUE) CloseHandle(again);

    char same[MAX_PATH * 4];
    EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), same, sizeof same), length);
    EXPECT_STREQ(same, path);
}

TEST(Module, AShortBufferGetsTheStartOfTheName)
{
    char full[MAX_PATH * 4];
    ASSERT_GT(GetModuleFileNameA(nullptr, full, sizeof full), 5u);
    char cut[6];
    std::memset(cut, '#', sizeof cut);
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(nullptr, cut, 5), 5u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(cut, 4), std::string(full, 4));
    KNOWN_DIFFERENCE_WINE("GetModuleFileNameA function (libloaderapi.h)",
                          "Wine cuts the name as Windows XP did, without the terminating zero")
    EXPECT_EQ(cut[4], '\0');
    EXPECT_EQ(cut[5], '#') << "nothing past the buffer";
}

TEST(Strings, LstrlenCountsBytes)
{
    EXPECT_EQ(lstrlenA("abc"), 3);
    EXPECT_EQ(lstrlenA(""), 0);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrlenA("\xCF\xF0\xE8\xE2\xE5\xF2"), 6) << "Windows-1251 text: one byte a letter";
}

TEST(Strings, ZeroMemoryClearsExactlyTheBytesGiven)
{
    unsigned char bytes[8];
    std::memset(bytes, 0xAB, sizeof bytes);
    ZeroMemory(bytes + 1, 6);
    const unsigned char expected[8] = {0xAB, 0, 0, 0, 0, 0, 0, 0xAB};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
    RECT rect{1, 2, 3, 4};
    ZeroMemory(&rect, sizeof rect);
    EXPECT_EQ(rect.left | rect.top | rect.right | rect.bottom, 0);
}

}  // namespace
