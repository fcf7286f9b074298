// The game-layer fixture with the platform's test hooks reset around each test.
#ifndef TESTS_HOOKED_HOOKED_FIXTURE_H
#define TESTS_HOOKED_HOOKED_FIXTURE_H

#include "support/game_fixture.h"

#include "platform/testing.h"
#include "support/test_scene.h"

#include <string>

class HookedTest : public GameTest {
protected:
    void SetUp() override
    {
        platform_testing::Reset();
        GameTest::SetUp();
        test_scene::Clear();
    }
    void TearDown() override
    {
        GameTest::TearDown();
        platform_testing::Reset();
    }

    static int RunWinMain()
    {
        return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    }

    // The fatal-error text for a step, as the program formats it (Windows-1251).
    static std::string FatalText(const std::string& step)
    {
        return "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 "
               "\xEF\xF0\xE5\xF0\xE2\xE0\xED\xE0\n\xCE\xF8\xE8\xE1\xEA\xE0 \xE2 " +
               step;
    }

    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : platform_testing::MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
};

#endif
