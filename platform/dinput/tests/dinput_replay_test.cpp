// Record and replay of DirectInput's keyboard and mouse: a run that reads their state and
// buffered data is answered, when replayed without any input, with what it read live.
#include "dinput/tests/dinput_fixture.h"

#include "replay/replay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Runs the same sequence of keyboard and mouse reads twice, once live while recording and once
// replaying without input, and compares the bytes each run gathered. The mode is chosen by two
// environment variables that name the recording, set before the platform reset that precedes a
// run. Run makes its own DirectInput object and devices, flattens each result, state and buffered
// entry into one byte vector, and releases everything before it returns. The two runs must make
// the same calls in the same order, so live input is the one thing that differs between them.
class DirectInputReplay : public WindowTest {
protected:
    void TearDown() override
    {
        // The variables belong to the process and would otherwise still be set for the tests that
        // follow.
        unsetenv("GAMELAYER_RECORD");
        unsetenv("GAMELAYER_REPLAY");
        WindowTest::TearDown();
        std::remove(path.c_str());
    }

    // Four frames, each a pass of the message loop and then the reads; `live` pushes input.
    std::vector<unsigned char> Run(bool live)
    {
        MakeShownWindow();
        LPDIRECTINPUT7A directInput = nullptr;
        EXPECT_HR(DI_OK, DirectInputCreateEx(instance, 0x0700, IID_IDirectInput7A,
                                             reinterpret_cast<LPVOID*>(&directInput), nullptr));
        LPDIRECTINPUTDEVICE7A keyboard = Open(directInput, GUID_SysKeyboard, &c_dfDIKeyboard);
        LPDIRECTINPUTDEVICE7A mouse = Open(directInput, GUID_SysMouse, &c_dfDIMouse);
        std::vector<unsigned char> seen;
        // If either device could not be made the loop is skipped and the result is empty.
        for (int frame = 0; frame < 4 && keyboard && mouse; ++frame) {
            // Frame 0 stays idle, W goes down in frame 1 and up in frame 2, and frame 3 is idle
            // again, so the recording holds both changes and rest.
            if (live && frame == 1) {
                platform_testing::PushKey('W', true);
                platform_testing::PushMouseMotion(7, 9);
            }
            if (live && frame == 2) platform_testing::PushKey('W', false);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
            BYTE keys[256] = {};
            // The low byte of the HRESULT is kept, which is 0 for DI_OK.
            seen.push_back(static_cast<unsigned char>(keyboard->GetDeviceState(sizeof keys, keys)));
            seen.insert(seen.end(), keys, keys + sizeof keys);
            DIMOUSESTATE state{};
            seen.push_back(static_cast<unsigned char>(mouse->GetDeviceState(sizeof state, &state)));
            auto* bytes = reinterpret_cast<unsigned char*>(&state);
            seen.insert(seen.end(), bytes, bytes + sizeof state);
            DIDEVICEOBJECTDATA data[8] = {};
            DWORD count = 8;
            seen.push_back(static_cast<unsigned char>(
                keyboard->GetDeviceData(sizeof data[0], data, &count, 0)));
            seen.push_back(static_cast<unsigned char>(count));
            // The second bound keeps the index inside data whatever count comes back.
            for (DWORD i = 0; i < count && i < 8; ++i) {
                // Key offsets are DIK codes below 256, so a byte holds them. Time stamps and
                // sequence numbers are left out of the comparison.
                seen.push_back(static_cast<unsigned char>(data[i].dwOfs));
                seen.push_back(static_cast<unsigned char>(data[i].dwData));
            }
        }
        if (mouse) mouse->Release();
        if (keyboard) keyboard->Release();
        if (directInput) directInput->Release();
        platform_replay::Finish(0);
        return seen;
    }

    static LPDIRECTINPUTDEVICE7A Open(LPDIRECTINPUT7A directInput, REFGUID guid,
                                      LPCDIDATAFORMAT format)
    {
        LPDIRECTINPUTDEVICE7A device = nullptr;
        EXPECT_HR(DI_OK, directInput->CreateDeviceEx(guid, IID_IDirectInputDevice7A,
                                                     reinterpret_cast<LPVOID*>(&device), nullptr));
        if (!device) return nullptr;
        EXPECT_HR(DI_OK, device->SetDataFormat(format));
        // The buffer size has to be set before Acquire, as an acquired device refuses it. Eight
        // entries match the array that Run reads into.
        DIPROPDWORD size = DwordProperty(DIPH_DEVICE, 0, 8);
        EXPECT_HR(DI_OK, device->SetProperty(DIPROP_BUFFERSIZE, &size.diph));
        EXPECT_HR(DI_OK, device->Acquire());
        return device;
    }

    // The process id keeps test processes that run at the same time from sharing a recording.
    std::string path = ::testing::TempDir() + "dinput_replay" + std::to_string(getpid());
};

TEST_F(DirectInputReplay, AReplayAnswersTheDevicesAsRecorded)
{
    setenv("GAMELAYER_RECORD", path.c_str(), 1);
    platform_testing::Reset();
    std::vector<unsigned char> recorded = Run(true);
    // One reset ends the recorded run under its own setting; the variables are then swapped, and
    // the next reset comes with the replay already chosen.
    platform_testing::Reset();
    unsetenv("GAMELAYER_RECORD");
    setenv("GAMELAYER_REPLAY", path.c_str(), 1);
    platform_testing::Reset();
    std::vector<unsigned char> replayed = Run(false);
    EXPECT_EQ(replayed, recorded);

    // The live run saw the key held in its second frame and the mouse's motion there.
    const size_t frame = 1 + 256 + 1 + sizeof(DIMOUSESTATE) + 2;  // without buffered entries
    // Two empty runs would compare equal above, so this is what fails when the devices could not
    // be opened.
    ASSERT_GT(recorded.size(), frame + 1 + DIK_W);
    EXPECT_EQ(recorded[frame + 1 + DIK_W], 0x80) << "W held in the second frame";
    EXPECT_EQ(recorded[frame + 1 + 256 + 1], 7) << "the mouse moved 7 to the right";
}

}  // namespace
