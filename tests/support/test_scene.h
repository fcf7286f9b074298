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

}  // namespace test_scene

#endif
