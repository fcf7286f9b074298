// DirectInput 8 through its public interface, on both builds: DirectInput8Create's arguments,
// enumeration by device class with DirectInput 8's device types, and the system keyboard and
// mouse as IDirectInputDevice8A and IDirectInputDevice8W.
#undef DIRECTINPUT_VERSION
// dinput.h chooses its declarations by this macro, so it has to be set before the include; the
// DirectInput 8 interfaces and DI8 constants appear only from 0x0800 up.
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

#include "support/hresult.h"
#include "support/last_release.h"

#include <string>
#include <vector>

namespace {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

TEST(DirectInput8Create, ChecksItsArguments)
{
    // Supplies a valid non-null address, so a later null in `made` can only have been written by
    // the call.
    LPVOID self = nullptr;
    LPVOID made = &self;
    EXPECT_HR(E_POINTER,
              DirectInput8Create(Instance(), 0x0800, IID_IDirectInput8A, nullptr, nullptr));
    // Each failing row spoils one argument only, the version or the interface, so the expected
    // code does not depend on which is checked first.
    const struct {
        DWORD version;
        const GUID& iid;
        HRESULT expected;
    } cases[] = {
        {0x0800, IID_IDirectInput8A, DI_OK},
        {0x0800, IID_IDirectInput8W, DI_OK},
        {0x0800, IID_IUnknown, DI_OK},
        {0x0800, IID_IDirectInput7A, DIERR_NOINTERFACE},
        {0x0800, IID_IDirectInputDevice8A, DIERR_NOINTERFACE},
        {0x0700, IID_IDirectInput8A, DIERR_BETADIRECTINPUTVERSION},
        {0x0900, IID_IDirectInput8A, DIERR_OLDDIRECTINPUTVERSION},
        {0, IID_IDirectInput8A, DIERR_NOTINITIALIZED},
    };
    for (const auto& c : cases) {
        // The version is printed in decimal: 0x0700 reads as 1792, 0x0800 as 2048.
        SCOPED_TRACE("version " + std::to_string(c.version));
        // Set again for each row, since an earlier row leaves it null or pointing at an object
        // already handed to ExpectLastRelease.
        made = &self;
        EXPECT_HR(c.expected, DirectInput8Create(Instance(), c.version, c.iid, &made, nullptr));
        if (c.expected == DI_OK) {
            ASSERT_NE(made, nullptr);
            ExpectLastRelease(static_cast<IUnknown*>(made), "the DirectInput 8 object");
        } else {
            EXPECT_EQ(made, nullptr) << "cleared on failure";
        }
    }
}

struct Listed {
    GUID instance;
    DWORD type;
};

// `context` is the vector that List passes to EnumDevices. Returning DIENUM_CONTINUE keeps the
// enumeration going; stopping at the first device would make List's one-entry results meaningless.
BOOL CALLBACK Collect(LPCDIDEVICEINSTANCEA instance, LPVOID context)
{
    static_cast<std::vector<Listed>*>(context)->push_back(
        {instance->guidInstance, instance->dwDevType});
    return DIENUM_CONTINUE;
}

class DirectInput8 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_HR(DI_OK, DirectInput8Create(Instance(), 0x0800, IID_IDirectInput8A,
                                            reinterpret_cast<LPVOID*>(&input), nullptr));
    }
    void TearDown() override { ExpectLastRelease(input, "the DirectInput 8 object"); }
    // EXPECT_HR is used because a fatal assertion cannot return from a function that yields a
    // value; after a failure the caller gets whatever was collected.
    std::vector<Listed> List(DWORD type)
    {
        std::vector<Listed> listed;
        EXPECT_HR(DI_OK, input->EnumDevices(type, Collect, &listed, DIEDFL_ATTACHEDONLY));
        return listed;
    }
    LPDIRECTINPUT8A input = nullptr;
};

TEST_F(DirectInput8, EnumeratesByClassWithItsOwnDeviceTypes)
{
    std::vector<Listed> all = List(DI8DEVCLASS_ALL);
    // The type checks run only for devices that turn up, so these flags catch a missing one that
    // would otherwise pass unnoticed.
    bool mouse = false, keyboard = false;
    for (const Listed& device : all) {
        if (IsEqualGUID(device.instance, GUID_SysMouse)) {
            mouse = true;
            // The low byte holds the type and the next byte the subtype; the shift binds tighter
            // than the OR. For the mouse that is 0x12 | 0x02 << 8 = 0x0212, and equality also
            // demands that no higher flag bits are set.
            EXPECT_EQ(device.type,
                      static_cast<DWORD>(DI8DEVTYPE_MOUSE | DI8DEVTYPEMOUSE_TRADITIONAL << 8));
        }
        if (IsEqualGUID(device.instance, GUID_SysKeyboard)) {
            keyboard = true;
            EXPECT_EQ(device.type,
                      static_cast<DWORD>(DI8DEVTYPE_KEYBOARD | DI8DEVTYPEKEYBOARD_PCENH << 8));
        }
    }
    EXPECT_TRUE(mouse);
    EXPECT_TRUE(keyboard);
    // EnumDevices takes either a device class or a single device type as its filter, and both
    // forms must select the same system device.
    const struct {
        const char* what;
        DWORD type;
        const GUID* only;
    } filters[] = {{"pointers", DI8DEVCLASS_POINTER, &GUID_SysMouse},
                   {"keyboards", DI8DEVCLASS_KEYBOARD, &GUID_SysKeyboard},
                   {"mice by type", DI8DEVTYPE_MOUSE, &GUID_SysMouse},
                   {"keyboards by type", DI8DEVTYPE_KEYBOARD, &GUID_SysKeyboard}};
    for (const auto& f : filters) {
        SCOPED_TRACE(f.what);
        std::vector<Listed> listed = List(f.type);
        // Fatal, because the next check indexes the first entry.
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_TRUE(IsEqualGUID(listed[0].instance, *f.only));
    }
    // No controller need be attached: an empty list passes. Joystick is 0x14, just above mouse
    // 0x12 and keyboard 0x13, so the comparison rejects both of those.
    for (const Listed& device : List(DI8DEVCLASS_GAMECTRL))
        EXPECT_EQ(GET_DIDEVICE_TYPE(device.type) >= DI8DEVTYPE_JOYSTICK, true);
    std::vector<Listed> none;
    EXPECT_HR(DIERR_INVALIDPARAM, input->EnumDevices(DI8DEVCLASS_ALL, nullptr, nullptr, 0));
}

TEST_F(DirectInput8, TheSystemDevicesAreDirectInputDevice8)
{
    const struct {
        const char* what;
        const GUID& instance;
        LPCDIDATAFORMAT format;
        DWORD type;
    } devices[] = {{"the keyboard", GUID_SysKeyboard, &c_dfDIKeyboard,
                    DI8DEVTYPE_KEYBOARD | DI8DEVTYPEKEYBOARD_PCENH << 8},
                   {"the mouse", GUID_SysMouse, &c_dfDIMouse2,
                    DI8DEVTYPE_MOUSE | DI8DEVTYPEMOUSE_TRADITIONAL << 8}};
    for (const auto& d : devices) {
        SCOPED_TRACE(d.what);
        LPDIRECTINPUTDEVICE8A device = nullptr;
        ASSERT_HR(DI_OK, input->CreateDevice(d.instance, &device, nullptr));
        EXPECT_HR(DI_OK, device->SetDataFormat(d.format));
        DIDEVICEINSTANCEA info{};
        // GetDeviceInfo reads the size to learn which structure it was given, so it is filled in
        // before the call; the A and W structures differ in size.
        info.dwSize = sizeof info;
        ASSERT_HR(DI_OK, device->GetDeviceInfo(&info));
        EXPECT_EQ(info.dwDevType, d.type);
        LPDIRECTINPUTDEVICE8W wide = nullptr;
        ASSERT_HR(DI_OK, device->QueryInterface(IID_IDirectInputDevice8W,
                                                reinterpret_cast<void**>(&wide)));
        DIDEVICEINSTANCEW infoW{};
        infoW.dwSize = sizeof infoW;
        ASSERT_HR(DI_OK, wide->GetDeviceInfo(&infoW));
        EXPECT_EQ(infoW.dwDevType, d.type);
        // The iterator constructor widens each char by value with no code page conversion, which
        // agrees with the wide name for ASCII text.
        EXPECT_EQ(std::wstring(infoW.tszInstanceName),
                  std::wstring(info.tszInstanceName,
                               info.tszInstanceName + strlen(info.tszInstanceName)));
        // QueryInterface added a reference to the one from CreateDevice, so releasing the wide
        // interface must leave exactly 1, showing that both share a count. `device` goes last for
        // that reason.
        EXPECT_EQ(wide->Release(), 1u);
        ExpectLastRelease(device, "the device");
    }
}

}  // namespace
