// The joystick layer on virtual joysticks: its variables at their start values around each
// test, and start-up as WinMain does it (calibration at 1024x768, then the 800x600 display).
#ifndef TESTS_HOOKED_JOYSTICK_FIXTURE_H
#define TESTS_HOOKED_JOYSTICK_FIXTURE_H

#include "app/shell.h"
#include "display/display.h"
#include "hooked/hooked_fixture.h"
#include "input/joystick.h"

class JoystickTest : public HookedTest {
protected:
    void SetUp() override
    {
        HookedTest::SetUp();
        ClearJoystickLayer();
    }
    void TearDown() override
    {
        ReleaseDirectInput();
        HookedTest::TearDown();
        ClearJoystickLayer();
    }

    static void ClearJoystickLayer()
    {
        ReleaseDirectInput();
        JoyGuid = GUID{};
        bJoyFound = 0;
        hJoyWnd = nullptr;
        JoyError[0] = '\0';
        JoyX = JoyY = 0;
        for (bool* flag : Flags()) *flag = false;
    }

    // Back to the state of a fresh test, for tests that walk through cases.
    void Restart()
    {
        ClearJoystickLayer();
        CloseGameWindow();
        platform_testing::Reset();
        ResetLayerState();
    }

    // The four direction flags, then bJoyButton0 to bJoyButton10.
    static std::vector<bool*> Flags()
    {
        return {&bJoyLeft,    &bJoyRight,   &bJoyUp,      &bJoyDown,    &bJoyButton0,
                &bJoyButton1, &bJoyButton2, &bJoyButton3, &bJoyButton4, &bJoyButton5,
                &bJoyButton6, &bJoyButton7, &bJoyButton8, &bJoyButton9, &bJoyButton10};
    }

    // The whole read state, to compare before and after a read.
    struct ReadState {
        int x, y;
        std::vector<bool> flags;
        bool operator==(const ReadState& other) const
        {
            return x == other.x && y == other.y && flags == other.flags;
        }
    };
    static ReadState Snapshot()
    {
        ReadState state{JoyX, JoyY, {}};
        for (bool* flag : Flags()) state.flags.push_back(*flag);
        return state;
    }

    // A window and a joystick, the joystick opened at 1024x768, then the display size set to
    // 800x600, as WinMain does it.
    void StartWithJoystick()
    {
        stick = platform_testing::AttachJoystick();
        ASSERT_GE(stick, 0);
        ASSERT_NE(OpenGameWindow(), nullptr);
        ASSERT_TRUE(InitDirectInput(hMainWnd));
        ScreenWidth = 800;
        ScreenHeight = 600;
    }

    int stick = -1;
};

#endif
