// DirectInput through its public interface, on both builds, where no joystick is needed (Wine
// on these machines has none; the joystick itself is tested on Linux with virtual joysticks in
// ../tests/): creating the object, its interfaces and reference counts, enumeration's
// arguments, and device creation for instances that are not there.
#include <windows.h>
#include <dinput.h>

#include "support/conformance.h"
#include "support/hresult.h"
#include "support/last_release.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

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
        ASSERT_HR(DI_OK, DirectInputCreateEx(Instance(), DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                             reinterpret_cast<LPVOID*>(&directInput), nullptr));
        ASSERT_NE(directInput, nullptr);
    }
    void TearDown() override { ExpectLastRelease(directInput, "the DirectInput object"); }

    LPDIRECTINPUT7A directInput = nullptr;
};

TEST(DirectInputCreateEx, RefusesWhatItCannotMake)
{
    LPVOID self = nullptr;
    LPVOID made = &self;
    EXPECT_HR(DIERR_OLDDIRECTINPUTVERSION,
              DirectInputCreateEx(Instance(), 0x0800, IID_IDirectInput7A, &made, nullptr));
    EXPECT_EQ(made, nullptr) << "a refused version clears the pointer";
    EXPECT_HR(DIERR_NOINTERFACE, DirectInputCreateEx(Instance(), DIRECTINPUT_VERSION,
                                                     IID_IDirectInputDevice7A, &made, nullptr));
    EXPECT_HR(E_POINTER, DirectInputCreateEx(Instance(), DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                             nullptr, nullptr));

    IUnknown* outer = reinterpret_cast<IUnknown*>(&self);
    made = &self;
    KNOWN_DIFFERENCE_WINE(
        "IClassFactory::CreateInstance method (unknwn.h)",
        "Wine gives DI_OK and no object for an outer object; COM aggregates only through "
        "IUnknown and refuses others with CLASS_E_NOAGGREGATION, DirectInput's DIERR_NOAGGREGATION")
    {
        EXPECT_HR(DIERR_NOAGGREGATION, DirectInputCreateEx(Instance(), DIRECTINPUT_VERSION,
                                                           IID_IDirectInput7A, &made, outer));
    }
    EXPECT_EQ(made, nullptr);
}

TEST_F(DirectInput, InterfacesAndReferenceCounts)
{
    void* asUnknown = nullptr;
    ASSERT_HR(DI_OK, directInput->QueryInterface(IID_IUnknown, &asUnknown));
    ASSERT_NE(asUnknown, nullptr) << "one count for all its interfaces";
    EXPECT_EQ(directInput->AddRef(), 3u);
    EXPECT_EQ(directInput->Release(), 2u);
    EXPECT_EQ(directInput->Release(), 1u);
    void* other = this;
    EXPECT_HR(DIERR_NOINTERFACE, directInput->QueryInterface(IID_IDirectInputDevice7A, &other));
    EXPECT_EQ(other, nullptr);
}

TEST_F(DirectInput, EnumerationChecksItsArguments)
{
    int calls = 0;
    EXPECT_HR(DI_OK,
              directInput->EnumDevices(DIDEVTYPE_JOYSTICK, Count, &calls, DIEDFL_ATTACHEDONLY));
    EXPECT_HR(DIERR_INVALIDPARAM,
              directInput->EnumDevices(DIDEVTYPE_JOYSTICK, nullptr, nullptr, DIEDFL_ATTACHEDONLY));
    EXPECT_HR(DIERR_INVALIDPARAM,
              directInput->EnumDevices(DIDEVTYPE_JOYSTICK, Count, &calls, 0x8000));
    EXPECT_HR(DI_OK, directInput->EnumDevices(DIDEVTYPE_JOYSTICK, Count, &calls,
                                              DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK));
}

TEST_F(DirectInput, ListsTheSystemMouseAndKeyboard)
{
    int mice = 0, keyboards = 0;
    ASSERT_HR(DI_OK, directInput->EnumDevices(DIDEVTYPE_MOUSE, Count, &mice, DIEDFL_ATTACHEDONLY));
    ASSERT_HR(DI_OK,
              directInput->EnumDevices(DIDEVTYPE_KEYBOARD, Count, &keyboards, DIEDFL_ATTACHEDONLY));
    EXPECT_EQ(mice, 1);
    EXPECT_EQ(keyboards, 1);
}

TEST_F(DirectInput, CreatesNoDeviceForAnUnknownInstance)
{
    const GUID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    LPVOID device = this;
    EXPECT_HR(DIERR_DEVICENOTREG,
              directInput->CreateDeviceEx(unknown, IID_IDirectInputDevice7A, &device, nullptr));
    EXPECT_EQ(device, nullptr);
    device = this;
    EXPECT_HR(E_POINTER,
              directInput->CreateDeviceEx(unknown, IID_IDirectInputDevice7A, nullptr, nullptr));
}

}  // namespace
