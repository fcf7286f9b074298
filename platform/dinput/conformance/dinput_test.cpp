// DirectInput through its public interface, on both builds, where no joystick is needed (Wine
// on these machines has none; the joystick itself is tested on Linux with virtual joysticks in
// ../tests/): creating the object, its interfaces and reference counts, enumeration's
// arguments, and device creation for instances that are not there.
#include <windows.h>
#include <dinput.h>

#include "support/conformance.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string DiHr(HRESULT hr)
{
    static const struct {
        HRESULT value;
        const char* name;
    } names[] = {
        {DI_OK, "DI_OK"},
        {DIERR_OLDDIRECTINPUTVERSION, "DIERR_OLDDIRECTINPUTVERSION"},
        {E_POINTER, "E_POINTER"},
        {DIERR_DEVICENOTREG, "DIERR_DEVICENOTREG"},
        {DIERR_NOAGGREGATION, "DIERR_NOAGGREGATION"},
        {DIERR_INVALIDPARAM, "DIERR_INVALIDPARAM"},
        {DIERR_NOINTERFACE, "DIERR_NOINTERFACE"},
        {DIERR_UNSUPPORTED, "DIERR_UNSUPPORTED"},
        {DIERR_GENERIC, "DIERR_GENERIC"},
    };
    for (const auto& n : names)
        if (n.value == hr) return n.name;
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

BOOL CALLBACK Count(LPCDIDEVICEINSTANCEA, LPVOID context)
{
    ++*static_cast<int*>(context);
    return DIENUM_CONTINUE;
}

class DirectInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DiHr(DirectInputCreateEx(Instance(), DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                           reinterpret_cast<LPVOID*>(&directInput), nullptr)),
                  "DI_OK");
        ASSERT_NE(directInput, nullptr);
    }
    void TearDown() override
    {
        if (directInput) directInput->Release();
    }

    LPDIRECTINPUT7A directInput = nullptr;
};

TEST(DirectInputCreateEx, RefusesWhatItCannotMake)
{
    LPVOID self = nullptr;
    LPVOID made = &self;
    EXPECT_EQ(DiHr(DirectInputCreateEx(Instance(), 0x0800, IID_IDirectInput7A, &made, nullptr)),
              "DIERR_OLDDIRECTINPUTVERSION");
    EXPECT_EQ(made, nullptr) << "a refused version clears the pointer";
    EXPECT_EQ(DiHr(DirectInputCreateEx(Instance(), DIRECTINPUT_VERSION, IID_IDirectInputDevice7A, &made, nullptr)),
              "DIERR_NOINTERFACE");
    EXPECT_EQ(DiHr(DirectInputCreateEx(Instance(), DIRECTINPUT_VERSION, IID_IDirectInput7A, nullptr, nullptr)),
              "E_POINTER");

    IUnknown* outer = reinterpret_cast<IUnknown*>(&self);
    made = &self;
    KNOWN_DIFFERENCE_WINE("Wine gives DI_OK and no object for an outer object; COM aggregates only through "
                          "IUnknown and refuses others with CLASS_E_NOAGGREGATION, DirectInput's DIERR_NOAGGREGATION")
    {
        EXPECT_EQ(DiHr(DirectInputCreateEx(Instance(), DIRECTINPUT_VERSION, IID_IDirectInput7A, &made, outer)),
                  "DIERR_NOAGGREGATION");
    }
    EXPECT_EQ(made, nullptr);
}

TEST_F(DirectInput, InterfacesAndReferenceCounts)
{
    void* asUnknown = nullptr;
    ASSERT_EQ(DiHr(directInput->QueryInterface(IID_IUnknown, &asUnknown)), "DI_OK");
    ASSERT_NE(asUnknown, nullptr) << "one count for all its interfaces";
    EXPECT_EQ(directInput->AddRef(), 3u);
    EXPECT_EQ(directInput->Release(), 2u);
    EXPECT_EQ(directInput->Release(), 1u);
    void* other = this;
    EXPECT_EQ(DiHr(directInput->QueryInterface(IID_IDirectInputDevice7A, &other)), "DIERR_NOINTERFACE");
    EXPECT_EQ(other, nullptr);
}

TEST_F(DirectInput, EnumerationChecksItsArguments)
{
    int calls = 0;
    EXPECT_EQ(DiHr(directInput->EnumDevices(DIDEVTYPE_JOYSTICK, Count, &calls, DIEDFL_ATTACHEDONLY)), "DI_OK");
    EXPECT_EQ(DiHr(directInput->EnumDevices(DIDEVTYPE_JOYSTICK, nullptr, nullptr, DIEDFL_ATTACHEDONLY)),
              "DIERR_INVALIDPARAM");
    EXPECT_EQ(DiHr(directInput->EnumDevices(DIDEVTYPE_JOYSTICK, Count, &calls, 0x8000)), "DIERR_INVALIDPARAM");
    EXPECT_EQ(DiHr(directInput->EnumDevices(DIDEVTYPE_JOYSTICK, Count, &calls, DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK)),
              "DI_OK");
}

TEST_F(DirectInput, ListsTheSystemMouseAndKeyboard)
{
    int mice = 0, keyboards = 0;
    ASSERT_EQ(DiHr(directInput->EnumDevices(DIDEVTYPE_MOUSE, Count, &mice, DIEDFL_ATTACHEDONLY)), "DI_OK");
    ASSERT_EQ(DiHr(directInput->EnumDevices(DIDEVTYPE_KEYBOARD, Count, &keyboards, DIEDFL_ATTACHEDONLY)), "DI_OK");
    KNOWN_DIFFERENCE_LINUX("only joysticks are DirectInput devices here: the game layer reads the mouse and the "
                           "keyboard through window messages and GetAsyncKeyState")
    {
        EXPECT_GE(mice, 1);
        EXPECT_GE(keyboards, 1);
    }
}

TEST_F(DirectInput, CreatesNoDeviceForAnUnknownInstance)
{
    const GUID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    LPVOID device = this;
    EXPECT_EQ(DiHr(directInput->CreateDeviceEx(unknown, IID_IDirectInputDevice7A, &device, nullptr)),
              "DIERR_DEVICENOTREG");
    EXPECT_EQ(device, nullptr);
    device = this;
    EXPECT_EQ(DiHr(directInput->CreateDeviceEx(unknown, IID_IDirectInputDevice7A, nullptr, nullptr)), "E_POINTER");
}

}  // namespace
