// MessageBoxA's report on standard error, its record for the tests, and its immediate return
// on a pending quit.
#include "window_fixture.h"

namespace {

using MessageBoxes = WindowTest;

TEST_F(MessageBoxes, WritesOneUtf8LineRecordsTheCallAndReturnsOk)
{
    HWND hwnd = MakeShownWindow();
    // "Программа прервана\nОшибка в X" in Windows-1251.
    const char text[] = "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 \xEF\xF0\xE5\xF0\xE2\xE0\xED\xE0\n"
                        "\xCE\xF8\xE8\xE1\xEA\xE0 \xE2 X";
    ::testing::internal::CaptureStderr();
    // Nobody presses a button here: the call has to return by itself, or the test would hang.
    int result = MessageBoxA(hwnd, text, "Vantor", MB_OK);
    std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, IDOK);
    // Caption and text are joined by a colon, converted to UTF-8, and the line break inside the
    // text becomes a space, so that one box stays one line.
    EXPECT_EQ(written, "Vantor: Программа прервана Ошибка в X\n");
    const auto& boxes = platform_testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, hwnd);
    EXPECT_EQ(boxes[0].text, text) << "recorded as passed, in Windows-1251";
    EXPECT_EQ(boxes[0].caption, "Vantor");
    EXPECT_EQ(boxes[0].type, MB_OK);
}

TEST_F(MessageBoxes, ABoxWithAPendingQuitOrADestroyedOwnerReturnsAtOnce)
{
    HWND hwnd = MakeShownWindow();
    DestroyWindow(hwnd);
    PostQuitMessage(0);
    ::testing::internal::CaptureStderr();
    // The owner handle is already dead and a quit is waiting, yet the box is still written and
    // recorded and still answers IDOK.
    EXPECT_EQ(MessageBoxA(hwnd, "second", "Vantor", MB_OK), IDOK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Vantor: second\n");
    EXPECT_EQ(platform_testing::MessageBoxes().size(), 1u);
    MSG msg;
    // A box that took WM_QUIT out of the queue would leave the program's own message loop without
    // its signal to end.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT)) << "the quit stays pending";
    platform_testing::Reset();
    // The record lasts until Reset, so boxes from one test do not show up in the next.
    EXPECT_TRUE(platform_testing::MessageBoxes().empty());
}

}  // namespace
