// The scene the test programs give WinMain: each test scripts InitScene and RunFrame.
#ifndef TESTS_SUPPORT_TEST_SCENE_H
#define TESTS_SUPPORT_TEST_SCENE_H

#include <functional>

namespace test_scene {

extern std::function<void()> onInitScene;
extern std::function<void()> onRunFrame;  // runs after the frame count went up
extern int initSceneCalls;
extern int frames;

void Clear();

// Runs WinMain, with its own window class, window, timer and devices, calling `body` from
// InitScene (the display is open); the program ends after the first frame. WinMain's result.
int RunInWinMain(std::function<void()> body);

}  // namespace test_scene

#endif
