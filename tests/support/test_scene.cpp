// InitScene and RunFrame for the test programs, scripted per test.
#include "support/test_scene.h"

#include "app/shell.h"

namespace test_scene {

std::function<void()> onInitScene;
std::function<void()> onRunFrame;
int initSceneCalls = 0;
int frames = 0;

void Clear()
{
    onInitScene = nullptr;
    onRunFrame = nullptr;
    initSceneCalls = 0;
    frames = 0;
}

int RunInWinMain(std::function<void()> body)
{
    onInitScene = std::move(body);
    onRunFrame = [] { bQuit = true; };
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}

}  // namespace test_scene

void InitScene()
{
    ++test_scene::initSceneCalls;
    if (test_scene::onInitScene) test_scene::onInitScene();
}

void RunFrame()
{
    ++test_scene::frames;
    if (test_scene::onRunFrame) test_scene::onRunFrame();
}
