// Keys sent through the system (keybd_event) as DirectInput's keyboard reads them, on both
// builds: the state while they are held and the buffered presses and releases in order. Under
// Wine sent input reaches the devices a moment later, so each check waits for it (two seconds
// at most); these tests run alone, and the test command runs them again once on a failure.
#include <windows.h>
#include <dinput.h>

#include "support/hresult.h"
#include "support/last_release.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// The extended flag tells apart keys that share a scan code: 0x4D alone is the keypad's 6, and
// with the flag it is the right arrow, which DirectInput reports as 0xCD, that is 0x4D with 0x80
// added.
void Key(BYTE vkey, BYTE scan, bool down, bool extended = false)
{
    keybd_event(vkey, scan, (down ? 0 : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0),
                0);
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Each test gets a shown window and an acquired keyboard with a buffer, so that keys sent in its
// body are recorded from the start.
class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = Instance();
        wc.lpszClassName = "dinput input";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, wc.lpszClassName, "input", WS_POPUP, 0, 0, 320, 240, nullptr,
                               nullptr, Instance(), nullptr);
        ASSERT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        Pump();
        ASSERT_HR(DI_OK, DirectInputCreateEx(Instance(), 0x0700, IID_IDirectInput7A,
                                             reinterpret_cast<LPVOID*>(&directInput), nullptr));
        ASSERT_HR(DI_OK,
                  directInput->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInputDevice7A,
                                              reinterpret_cast<LPVOID*>(&keyboard), nullptr));
        ASSERT_HR(DI_OK, keyboard->SetDataFormat(&c_dfDIKeyboard));
        ASSERT_HR(DI_OK,
                  keyboard->SetCooperativeLevel(hwnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
        // Room for 32 entries, well above the six the test produces. It has to be set before
        // Acquire, because an acquired device refuses the change.
        DIPROPDWORD size = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 32};
        ASSERT_HR(DI_OK, keyboard->SetProperty(DIPROP_BUFFERSIZE, &size.diph));
        ASSERT_HR(DI_OK, keyboard->Acquire());
    }
    void TearDown() override
    {
        // The keyboard goes first because a device holds a reference to the DirectInput object.
        // The null checks cover a SetUp that stopped halfway.
        if (keyboard) ExpectLastRelease(keyboard, "the keyboard");
        if (directInput) ExpectLastRelease(directInput, "the DirectInput object");
        DestroyWindow(hwnd);
        UnregisterClassA("dinput input", Instance());
    }

    // The buffered entries once `count` have come (or what came in two seconds), left in place.
    std::vector<DIDEVICEOBJECTDATA> Await(size_t count)
    {
        std::vector<DIDEVICEOBJECTDATA> data(32);
        // 200 tries with 10 ms between them make up the two seconds; the last try returns whatever
        // has come, so the caller has to check the size.
        for (int i = 0; i < 200; ++i) {
            Pump();
            // Set again on each pass, since GetDeviceData overwrites it with the number of entries
            // it gave.
            DWORD got = static_cast<DWORD>(data.size());
            EXPECT_HR(DI_OK,
                      keyboard->GetDeviceData(sizeof data[0], data.data(), &got, DIGDD_PEEK));
            if (got >= count || i == 199) {
                data.resize(got);
                break;
            }
            Sleep(10);
        }
        return data;
    }

    HWND hwnd = nullptr;
    LPDIRECTINPUT7A directInput = nullptr;
    LPDIRECTINPUTDEVICE7A keyboard = nullptr;
};

TEST_F(Input, DirectInputKeyboardReadsSentKeysInOrder)
{
    Key(VK_SPACE, 0x39, true);
    Key('Q', 0x10, true);
    Key('Q', 0x10, false);
    Key(VK_RIGHT, 0x4D, true, true);
    // Waiting for the four entries first means the state read next already includes them.
    std::vector<DIDEVICEOBJECTDATA> got = Await(4);
    BYTE state[256];
    ASSERT_HR(DI_OK, keyboard->GetDeviceState(sizeof state, state));
    EXPECT_EQ(state[DIK_SPACE], 0x80) << "held";
    EXPECT_EQ(state[DIK_RIGHT], 0x80) << "held, at its extended code";
    EXPECT_EQ(state[DIK_Q], 0) << "pressed and released";
    // Sent before the entries are compared, so a wrong count below does not end the test with
    // these keys still held down.
    Key(VK_RIGHT, 0x4D, false, true);
    Key(VK_SPACE, 0x39, false);

    const struct {
        DWORD offset, data;
    } expected[] = {{DIK_SPACE, 0x80}, {DIK_Q, 0x80}, {DIK_Q, 0}, {DIK_RIGHT, 0x80}};
    ASSERT_EQ(got.size(), 4u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].dwOfs, expected[i].offset) << "entry " << i;
        // The top bit of the low byte says pressed or released; the rest of dwData is left out of
        // the comparison.
        EXPECT_EQ(got[i].dwData & 0x80, expected[i].data) << "entry " << i;
        if (i) {
            // Sequence numbers can wrap around, so the macro compares them by their difference and
            // not by plain size.
            EXPECT_TRUE(DISEQUENCE_COMPARE(got[i - 1].dwSequence, <, got[i].dwSequence))
                << "entry " << i;
        }
    }
    // Await only peeks, so the first four entries are still in the buffer; the two releases make
    // six and stand at indexes 4 and 5.
    std::vector<DIDEVICEOBJECTDATA> released = Await(6);
    ASSERT_EQ(released.size(), 6u);
    EXPECT_EQ(released[4].dwOfs, static_cast<DWORD>(DIK_RIGHT));
    EXPECT_EQ(released[5].dwOfs, static_cast<DWORD>(DIK_SPACE));
    ASSERT_HR(DI_OK, keyboard->GetDeviceState(sizeof state, state));
    EXPECT_EQ(state[DIK_SPACE], 0);
    EXPECT_EQ(state[DIK_RIGHT], 0);
}

}  // namespace
