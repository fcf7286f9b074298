// The game-layer fixture; see game_fixture.h.
#include "support/game_fixture.h"

#include "app/pointer.h"
#include "app/shell.h"
#include "display/display.h"
#include "input/joystick.h"
#include "sound/sound_bank.h"
#include "support/main_window.h"

#include <fstream>
#include <iterator>
#include <random>

void ResetLayerState()
{
    ReleaseDirectDraw();
    ReleaseDirectSound();
    ReleaseDirectInput();
    NextSound = 0;
    hMainWnd = nullptr;
    bActive = bJoystick = bQuit = false;
    ScreenWidth = 1024;
    ScreenHeight = 768;
    ScreenBits = 16;
    SurfaceMemory = 3;
    ColorKey = 0;
    ImageSurfaceCount = 0;
    for (auto& entry : PaletteEntries) entry = PALETTEENTRY{};
    MouseX = MouseY = 0;
    bMouseLeft = bMouseRight = bLeftDblClick = bRightDblClick = bCharReady = false;
    LeftDownPos = LeftUpPos = RightDownPos = RightUpPos = POINT{-1, -1};
    LastChar = LastCharKeyData = 0;
}

void GameTest::SetUp()
{
    ResetLayerState();
    oldDirectory_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Unique per run: several builds may run the same test at once.
    std::string name = "gamelayer-" + std::string(info->test_suite_name()) + "-" + info->name() +
                       "-" + std::to_string(std::random_device()());
    for (char& c : name)
        if (c == '/') c = '_';
    directory_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_ / "data");
    std::filesystem::current_path(directory_);
}

namespace {

// A reference of the fixture's own to one of the layer's objects, taken before the layer lets go
// of them (closing the window releases them all, as WinMain's end does): the fixture's release
// must then be the last, so nothing the test made from the object outlives it.
class LastReference {
public:
    LastReference(IUnknown* object, const char* what) : object_(object), what_(what)
    {
        if (object_) object_->AddRef();
    }
    void Check()
    {
        if (object_) {
            EXPECT_EQ(object_->Release(), 0u)
                << what_ << " still referenced once the layer released it";
        }
    }

private:
    IUnknown* object_;
    const char* what_;
};

}  // namespace

void GameTest::TearDown()
{
    LastReference references[] = {{pDirectDraw, "the DirectDraw object"},
                                  {pDirectSound, "the DirectSound object"},
                                  {pDirectInput, "the DirectInput object"}};
    CloseGameWindow();
    ResetLayerState();
    for (LastReference& reference : references) reference.Check();
    std::filesystem::current_path(oldDirectory_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

HWND GameTest::OpenGameWindow()
{
    if (!OpenMainWindow())
        ADD_FAILURE() << "the main window could not be made, error " << GetLastError();
    return hMainWnd;
}

bool GameTest::OpenDisplay(int bits)
{
    if (!OpenGameWindow()) return false;
    ScreenWidth = 800;
    ScreenHeight = 600;
    return InitDirectDraw(hMainWnd, bits);
}

void GameTest::CloseGameWindow()
{
    if (hMainWnd && IsWindow(hMainWnd)) DestroyWindow(hMainWnd);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) break;
    UnregisterClassA("game", GetModuleHandleA(nullptr));
}

void GameTest::PutFile(const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> GameTest::GetFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

void GameTest::CopyDataFile(const std::string& name)
{
    std::filesystem::copy_file(std::filesystem::path(GAMELAYER_DATA_DIR) / name,
                               std::filesystem::current_path() / "data" / name,
                               std::filesystem::copy_options::overwrite_existing);
}
