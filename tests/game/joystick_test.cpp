// The joystick layer where no joystick is attached (the test machines have none, nor has Wine
// there): start-up goes on without it, and reading, acquiring and releasing stay harmless.
#include "app/shell.h"
#include "display/display.h"
#include "input/joystick.h"
#include "support/game_fixture.h"
#include "support/test_scene.h"

#include <cstring>

namespace {

class JoystickTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        test_scene::Clear();
        ReleaseDirectInput();
        bJoyFound = 0;
        JoyError[0] = '\0';
    }
    void TearDown() override
    {
        ReleaseDirectInput();
        GameTest::TearDown();
        test_scene::Clear();
    }
};

TEST_F(JoystickTest, WithoutJoystickOnlyDirectInputIsHeld)
{
    ASSERT_NE(OpenGameWindow(), nullptr);
    JoyX = 123;
    JoyY = 456;
    bJoyLeft = true;
    bJoyButton3 = true;

    EXPECT_FALSE(InitDirectInput(hMainWnd));
    EXPECT_EQ(hJoyWnd, hMainWnd);
    EXPECT_EQ(bJoyFound, 0);
    EXPECT_STREQ(JoyError, "");
    ASSERT_NE(pDirectInput, nullptr) << "DirectInput stays held for ReleaseDirectInput";
    EXPECT_EQ(pJoystick, nullptr);

    ReadJoystick();
    AcquireJoystick(true);
    AcquireJoystick(false);
    EXPECT_EQ(JoyX, 123);
    EXPECT_EQ(JoyY, 456);
    EXPECT_TRUE(bJoyLeft);
    EXPECT_TRUE(bJoyButton3);
    EXPECT_EQ(pJoystick, nullptr);

    LPDIRECTINPUT7A held = pDirectInput;
    held->AddRef();
    ReleaseDirectInput();
    EXPECT_EQ(pDirectInput, nullptr);
    ReleaseDirectInput();
    EXPECT_EQ(held->Release(), 0u) << "the layer released its one reference, once";
}

TEST_F(JoystickTest, ReleaseBeforeInitDoesNothing)
{
    ReleaseDirectInput();
    ReleaseDirectInput();
    EXPECT_EQ(pDirectInput, nullptr);
    EXPECT_EQ(pJoystick, nullptr);
    ASSERT_NE(OpenGameWindow(), nullptr);
    EXPECT_FALSE(InitDirectInput(hMainWnd)) << "and DirectInput can still be opened afterwards";
    EXPECT_NE(pDirectInput, nullptr);
}

TEST_F(JoystickTest, ProgramRunsOnWithoutJoystick)
{
    bool joystickAtFrame = true;
    bool directInputAtFrame = false;
    test_scene::onRunFrame = [&] {
        joystickAtFrame = bJoystick;
        directInputAtFrame = pDirectInput != nullptr;
        bQuit = true;
    };
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL), 0);
    EXPECT_EQ(test_scene::frames, 1);
    EXPECT_FALSE(joystickAtFrame);
    EXPECT_TRUE(directInputAtFrame);
    EXPECT_EQ(hJoyWnd, hMainWnd);
    EXPECT_EQ(pDirectInput, nullptr) << "released with the window";
}

TEST_F(JoystickTest, CallbackTakesTheFirstJoystickAndStops)
{
    DIDEVICEINSTANCEA instance;
    std::memset(&instance, 0, sizeof instance);
    instance.dwSize = sizeof instance;
    instance.guidInstance = GUID{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
    instance.dwDevType = DIDEVTYPE_JOYSTICK;
    EXPECT_EQ(EnumJoystickCallback(&instance, nullptr), DIENUM_STOP);
    EXPECT_EQ(std::memcmp(&JoyGuid, &instance.guidInstance, sizeof(GUID)), 0);
    EXPECT_EQ(bJoyFound, 1);
}

}  // namespace
