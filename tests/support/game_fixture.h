// A fixture for game-layer tests: the layer's variables at their start values, a fresh
// working directory, and the main window opened and closed the way WinMain does it.
#ifndef TESTS_SUPPORT_GAME_FIXTURE_H
#define TESTS_SUPPORT_GAME_FIXTURE_H

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the "game" class with WindowProc, creates the popup window in hMainWnd and
    // shows it, which activates it.
    HWND OpenGameWindow();
    // Destroys the window if it still exists and removes messages up to WM_QUIT.
    void CloseGameWindow();
    // Opens the game window and the 800x600 display at `bits` as WinMain does; false when
    // either fails (call it under ASSERT_TRUE, so the failure names the test's line).
    bool OpenDisplay(int bits);

    // Writes a file in the working directory ("data\\x" style names allowed as data/x).
    static void PutFile(const std::string& name, const std::vector<unsigned char>& bytes);
    static std::vector<unsigned char> GetFile(const std::string& name);
    // Copies one of the program's run-time files into data/ of the working directory.
    static void CopyDataFile(const std::string& name);

    std::filesystem::path oldDirectory_;
    std::filesystem::path directory_;
};

// Puts the layer's program-wide variables back to their values at program start.
void ResetLayerState();

#endif
