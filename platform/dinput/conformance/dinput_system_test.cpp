// The system keyboard and mouse through DirectInput's public interface, on both builds: the
// numbers and formats a program compiles in, the interface versions, each call's refusals in
// every wrong order, size and argument, and what the devices say of themselves.
#include <windows.h>
#include <dinput.h>

#include "support/conformance.h"
#include "support/hresult.h"
#include "support/last_release.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

TEST(DirectInputValues, KeyCodesResultsAndSizesAreWindowsOwn)
{
    // Each row keeps the name's spelling for the failure message, since # does not expand its
    // argument. The cast brings signed results and sizes to one type, so a negative HRESULT such
    // as DIERR_NOTBUFFERED compares as 0x80040207.
    const struct {
        const char* name;
        uint32_t value, expected;
    } values[] = {
#define VALUE_(name, expected) {#name, static_cast<uint32_t>(name), expected}
        VALUE_(DIK_ESCAPE, 0x01),
        VALUE_(DIK_RETURN, 0x1C),
        VALUE_(DIK_LCONTROL, 0x1D),
        VALUE_(DIK_A, 0x1E),
        VALUE_(DIK_SPACE, 0x39),
        VALUE_(DIK_F1, 0x3B),
        VALUE_(DIK_NUMLOCK, 0x45),
        VALUE_(DIK_F12, 0x58),
        VALUE_(DIK_NUMPADENTER, 0x9C),
        VALUE_(DIK_RCONTROL, 0x9D),
        VALUE_(DIK_DIVIDE, 0xB5),
        VALUE_(DIK_SYSRQ, 0xB7),
        VALUE_(DIK_RMENU, 0xB8),
        VALUE_(DIK_PAUSE, 0xC5),
        VALUE_(DIK_HOME, 0xC7),
        VALUE_(DIK_UP, 0xC8),
        VALUE_(DIK_LEFT, 0xCB),
        VALUE_(DIK_RIGHT, 0xCD),
        VALUE_(DIK_DOWN, 0xD0),
        VALUE_(DIK_DELETE, 0xD3),
        VALUE_(DIK_LWIN, 0xDB),
        VALUE_(DIK_APPS, 0xDD),
        VALUE_(DI_BUFFEROVERFLOW, 1),
        VALUE_(DI_NOTATTACHED, 1),
        VALUE_(DIERR_NOTBUFFERED, 0x80040207),
        VALUE_(DIERR_NOTINITIALIZED, 0x80070015),
        VALUE_(DIERR_BETADIRECTINPUTVERSION, 0x80070481),
        VALUE_(DIERR_ALREADYINITIALIZED, 0x800704DF),
        VALUE_(DIERR_UNPLUGGED, 0x80040209),
        VALUE_(DISCL_NOWINKEY, 0x10),
        VALUE_(DIPROPAXISMODE_ABS, 0),
        VALUE_(DIPROPAXISMODE_REL, 1),
        VALUE_(DIDFT_PSHBUTTON, 4),
        VALUE_(DIDFT_MAKEINSTANCE(3), 0x300),
        VALUE_(DIMOFS_Z, 8),
        VALUE_(DIMOFS_BUTTON0, 12),
        VALUE_(DIMOFS_BUTTON7, 19),
        VALUE_(sizeof(DIMOUSESTATE), 16),
        VALUE_(sizeof(DIMOUSESTATE2), 20),
        VALUE_(sizeof(DIJOYSTATE2), 272),
        VALUE_(sizeof(DIDEVICEOBJECTDATA), 16),
        VALUE_(sizeof(DIDEVCAPS), 44),
        VALUE_(sizeof(DIDEVICEINSTANCEA), 580),
        VALUE_(sizeof(DIDEVICEOBJECTINSTANCEA), 316),
#undef VALUE_
    };
    for (const auto& v : values) EXPECT_EQ(v.value, v.expected) << v.name;
}

TEST(DirectInputValues, GuidsAreWindowsOwn)
{
    // The expected identifiers are spelled out field by field, so they do not depend on the header
    // or library that supplies the symbols under test.
    const struct {
        const char* name;
        const GUID& guid;
        DWORD data1;
        WORD data2, data3;
        BYTE data4[8];
    } guids[] = {
        {"GUID_SysMouse",
         GUID_SysMouse,
         0x6F1D2B60,
         0xD5A0,
         0x11CF,
         {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"GUID_SysKeyboard",
         GUID_SysKeyboard,
         0x6F1D2B61,
         0xD5A0,
         0x11CF,
         {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"GUID_Key", GUID_Key, 0x55728220, 0xD33C, 0x11CF, {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"GUID_XAxis",
         GUID_XAxis,
         0xA36D02E0,
         0xC9F3,
         0x11CF,
         {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"GUID_RxAxis",
         GUID_RxAxis,
         0xA36D02F4,
         0xC9F3,
         0x11CF,
         {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"GUID_Slider",
         GUID_Slider,
         0xA36D02E4,
         0xC9F3,
         0x11CF,
         {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"GUID_Button",
         GUID_Button,
         0xA36D02F0,
         0xC9F3,
         0x11CF,
         {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"GUID_POV", GUID_POV, 0xA36D02F2, 0xC9F3, 0x11CF, {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"IID_IDirectInputA",
         IID_IDirectInputA,
         0x89521360,
         0xAA8A,
         0x11CF,
         {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"IID_IDirectInput2A",
         IID_IDirectInput2A,
         0x5944E662,
         0xAA8A,
         0x11CF,
         {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"IID_IDirectInputDeviceA",
         IID_IDirectInputDeviceA,
         0x5944E680,
         0xC92E,
         0x11CF,
         {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"IID_IDirectInputDevice2A",
         IID_IDirectInputDevice2A,
         0x5944E682,
         0xC92E,
         0x11CF,
         {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
        {"CLSID_DirectInput",
         CLSID_DirectInput,
         0x25E609E0,
         0xB259,
         0x11CF,
         {0xBF, 0xC7, 'D', 'E', 'S', 'T', 0, 0}},
    };
    for (const auto& g : guids) {
        // Data4 is an array and cannot be initialised from another array, so it starts as zeros
        // and is copied in afterwards.
        GUID expected = {g.data1, g.data2, g.data3, {}};
        std::memcpy(expected.Data4, g.data4, 8);
        EXPECT_TRUE(g.guid == expected) << g.name;
    }
}

// The predefined formats as the system's own are: size, flags, and each entry's offset and kind.
TEST(DirectInputValues, PredefinedKeyboardAndMouseFormats)
{
    // An assertion that stops the test, because the loop below reads 256 entries from the table.
    ASSERT_EQ(c_dfDIKeyboard.dwNumObjs, 256u);
    EXPECT_EQ(c_dfDIKeyboard.dwDataSize, 256u);
    for (DWORD i = 0; i < 256; ++i) {
        const DIOBJECTDATAFORMAT& key = c_dfDIKeyboard.rgodf[i];
        EXPECT_EQ(key.dwOfs, i);
        // A key's index is at once its offset, its DIK code and its instance number: DIK_SPACE is
        // entry 0x39, at offset 0x39, with 0x3900 in its type. The optional flag lets a keyboard
        // that lacks some of the 256 keys accept the format.
        EXPECT_EQ(key.dwType, DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_MAKEINSTANCE(i)) << "key " << i;
        EXPECT_TRUE(key.pguid && *key.pguid == GUID_Key) << "key " << i;
    }
    // Three axes of four bytes each take 12 bytes, and each button takes one more: 3 + 4 objects
    // fill 16 bytes, and 3 + 8 objects fill 20.
    const struct {
        const DIDATAFORMAT& format;
        DWORD objects, size;
    } mice[] = {{c_dfDIMouse, 7, 16}, {c_dfDIMouse2, 11, 20}};
    for (const auto& m : mice) {
        SCOPED_TRACE(testing::Message() << m.objects << " objects");
        EXPECT_EQ(m.format.dwSize, sizeof(DIDATAFORMAT));
        EXPECT_EQ(m.format.dwObjSize, sizeof(DIOBJECTDATAFORMAT));
        EXPECT_EQ(m.format.dwFlags, static_cast<DWORD>(DIDF_RELAXIS));
        EXPECT_EQ(m.format.dwDataSize, m.size);
        ASSERT_EQ(m.format.dwNumObjs, m.objects);
        const GUID* axes[3] = {&GUID_XAxis, &GUID_YAxis, &GUID_ZAxis};
        for (DWORD i = 0; i < m.objects; ++i) {
            const DIOBJECTDATAFORMAT& o = m.format.rgodf[i];
            // The axes stand at 0, 4 and 8, and the buttons follow byte by byte from 12. Object 3
            // is the first button at 12, and object 10 the eighth at 19.
            EXPECT_EQ(o.dwOfs, i < 3 ? 4 * i : 12 + (i - 3)) << "object " << i;
            // The optional flag is masked out here because the next check tests it by itself.
            EXPECT_EQ(o.dwType & ~DIDFT_OPTIONAL,
                      static_cast<DWORD>((i < 3 ? DIDFT_AXIS : DIDFT_BUTTON) | DIDFT_ANYINSTANCE))
                << "object " << i;
            // Index 2 is the wheel and indexes from 5 up are the further buttons; a mouse without
            // them must still accept the format.
            EXPECT_EQ((o.dwType & DIDFT_OPTIONAL) != 0, i >= 2 && i != 3 && i != 4)
                << "only X, Y and the first two buttons must be there; object " << i;
            // An axis entry names which axis it wants by GUID; a button entry has none, so it is
            // matched by kind alone.
            if (i < 3)
                EXPECT_TRUE(o.pguid && *o.pguid == *axes[i]) << "object " << i;
            else
                EXPECT_EQ(o.pguid, nullptr) << "object " << i;
        }
    }
    // The 164 objects are 8 axes and sliders, 4 hats, 128 buttons, and 8 values each for velocity,
    // acceleration and force. In bytes that is 32 + 16 + 128 + 96, the 272 checked in the table of
    // sizes.
    EXPECT_EQ(c_dfDIJoystick2.dwDataSize, sizeof(DIJOYSTATE2));
    EXPECT_EQ(c_dfDIJoystick2.dwNumObjs, 164u);
}

TEST(DirectInputCreate, VersionsAndInterfaces)
{
    // Versions are matched one by one and not as a range: 0x0600 lies between two accepted values
    // and is still refused. A version above 0x0700 means the program is newer than this library,
    // which has its own result, and so does 0.
    const struct {
        DWORD version;
        HRESULT result;
    } versions[] = {
        {0x0300, DI_OK},
        {0x0500, DI_OK},
        {0x0700, DI_OK},
        {0x0800, DIERR_OLDDIRECTINPUTVERSION},
        {0x0200, DIERR_BETADIRECTINPUTVERSION},
        {0x0600, DIERR_BETADIRECTINPUTVERSION},
        {0, DIERR_NOTINITIALIZED},
    };
    for (const auto& v : versions) {
        SCOPED_TRACE(testing::Message() << "version " << std::hex << v.version);
        // Starts out pointing at itself, a value that is not null, so the check for null in the
        // refused cases proves that the call cleared it.
        LPDIRECTINPUTA made = reinterpret_cast<LPDIRECTINPUTA>(&made);
        EXPECT_HR(v.result, DirectInputCreateA(Instance(), v.version, &made, nullptr));
        if (SUCCEEDED(v.result)) {
            ASSERT_NE(made, nullptr);
            LPDIRECTINPUT2A second = nullptr;
            EXPECT_HR(DI_OK,
                      made->QueryInterface(IID_IDirectInput2A, reinterpret_cast<void**>(&second)));
            EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(made)) << "one object";
            // Given back before the last release below, which would otherwise leave this reference
            // on the object.
            if (second) second->Release();
            ExpectLastRelease(made, "the DirectInput object");
        } else {
            EXPECT_EQ(made, nullptr) << "a refused call leaves no object";
        }
    }
    LPDIRECTINPUTA made = nullptr;
    // The version is a good one here, so the refusal comes from the null instance.
    EXPECT_HR(DIERR_INVALIDPARAM, DirectInputCreateA(nullptr, 0x0700, &made, nullptr));
    EXPECT_EQ(made, nullptr);
    const IID* iids[] = {&IID_IDirectInputA, &IID_IDirectInput2A, &IID_IDirectInput7A};
    for (const IID* iid : iids) {
        LPVOID object = nullptr;
        EXPECT_HR(DI_OK, DirectInputCreateEx(Instance(), 0x0700, *iid, &object, nullptr));
        // COM interfaces all begin with the methods of IUnknown, so whichever one was asked for
        // can be released through this cast.
        if (object) ExpectLastRelease(static_cast<IUnknown*>(object), "the DirectInput object");
    }
}

// Gives each test a DirectInput object and a window. Devices made through Create belong to the
// fixture and are released in TearDown; a test that releases one itself has to take it out of the
// list, and one that gives up directInput has to put a new one in its place.
class SystemDevices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_HR(DI_OK, DirectInputCreateEx(Instance(), 0x0700, IID_IDirectInput7A,
                                             reinterpret_cast<LPVOID*>(&directInput), nullptr));
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = Instance();
        wc.lpszClassName = "dinput system devices";
        RegisterClassA(&wc);
        // Never shown: SetCooperativeLevel needs a live top-level window of this process, not a
        // visible one.
        hwnd = CreateWindowExA(0, wc.lpszClassName, "devices", WS_POPUP, 0, 0, 320, 240, nullptr,
                               nullptr, Instance(), nullptr);
        ASSERT_NE(hwnd, nullptr);
    }
    void TearDown() override
    {
        // Devices go before the object, because each holds a reference to it and its own release
        // would otherwise not be the last.
        for (LPDIRECTINPUTDEVICE7A device : devices) ExpectLastRelease(device, "a device");
        ExpectLastRelease(directInput, "the DirectInput object");
        // The window has to go before its class, which cannot be unregistered while a window of it
        // exists.
        DestroyWindow(hwnd);
        UnregisterClassA("dinput system devices", Instance());
    }

    // Returns null after recording the failure, since the fatal assertions cannot be used in a
    // function that returns a value. Callers therefore assert on the pointer before using it.
    LPDIRECTINPUTDEVICE7A Create(REFGUID guid)
    {
        LPDIRECTINPUTDEVICE7A device = nullptr;
        EXPECT_HR(DI_OK, directInput->CreateDeviceEx(guid, IID_IDirectInputDevice7A,
                                                     reinterpret_cast<LPVOID*>(&device), nullptr));
        if (device) devices.push_back(device);
        return device;
    }

    LPDIRECTINPUT7A directInput = nullptr;
    HWND hwnd = nullptr;
    std::vector<LPDIRECTINPUTDEVICE7A> devices;
};

// Copies the whole record into the caller's vector, so the list can be examined after the
// enumeration has ended.
BOOL CALLBACK Keep(LPCDIDEVICEINSTANCEA instance, LPVOID context)
{
    static_cast<std::vector<DIDEVICEINSTANCEA>*>(context)->push_back(*instance);
    return DIENUM_CONTINUE;
}

TEST_F(SystemDevices, AreListedWithTheirTypes)
{
    std::vector<DIDEVICEINSTANCEA> listed;
    ASSERT_HR(DI_OK, directInput->EnumDevices(0, Keep, &listed, DIEDFL_ATTACHEDONLY));
    // Stops the test here if the list is short, because entries 0 and 1 are read below.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_TRUE(listed[0].guidInstance == GUID_SysMouse) << "the mouse first";
    // The shift binds tighter than the or, so the subtype lands in the second byte above the type.
    EXPECT_EQ(listed[0].dwDevType,
              static_cast<DWORD>(DIDEVTYPE_MOUSE | DIDEVTYPEMOUSE_TRADITIONAL << 8));
    EXPECT_TRUE(listed[1].guidInstance == GUID_SysKeyboard) << "then the keyboard";
    EXPECT_EQ(listed[1].dwDevType,
              static_cast<DWORD>(DIDEVTYPE_KEYBOARD | DIDEVTYPEKEYBOARD_PCENH << 8));
    // The size field is filled in by the enumeration itself, for further devices such as joysticks
    // too.
    for (const DIDEVICEINSTANCEA& instance : listed) EXPECT_EQ(instance.dwSize, sizeof instance);
    EXPECT_HR(DI_OK, directInput->GetDeviceStatus(GUID_SysKeyboard));
    EXPECT_HR(DI_OK, directInput->GetDeviceStatus(GUID_SysMouse));
}

// The DirectInput count runs like this: the fixture's reference makes 1, first makes 2, the device
// makes 3. Releasing first leaves 2, releasing directInput leaves 1, and that last one is the
// device's, which keeps the object alive until the device goes.
TEST_F(SystemDevices, InterfacesShareOneObjectThatHoldsDirectInput)
{
    LPDIRECTINPUTA first = nullptr;
    ASSERT_HR(DI_OK,
              directInput->QueryInterface(IID_IDirectInputA, reinterpret_cast<void**>(&first)));
    LPDIRECTINPUTDEVICEA device = nullptr;
    // Made directly and not through Create, so the fixture does not know of it and the test
    // releases it itself.
    ASSERT_HR(DI_OK, first->CreateDevice(GUID_SysMouse, &device, nullptr));
    LPDIRECTINPUTDEVICE2A second = nullptr;
    ASSERT_HR(DI_OK,
              device->QueryInterface(IID_IDirectInputDevice2A, reinterpret_cast<void**>(&second)));
    EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(device));
    EXPECT_EQ(second->Release(), 1u);
    EXPECT_EQ(first->Release(), 2u) << "the device holds the DirectInput object";
    // The program's own count of DirectInput is gone; the device still works.
    EXPECT_EQ(directInput->Release(), 1u);
    // The fixture's reference has just been given back, so the pointer must not be used again.
    directInput = nullptr;
    EXPECT_HR(DI_OK, device->SetDataFormat(&c_dfDIMouse));
    EXPECT_HR(DI_OK, device->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
    EXPECT_HR(DI_OK, device->Acquire());
    // Released while still acquired, without Unacquire first; the count must reach 0 all the same.
    EXPECT_EQ(device->Release(), 0u);
    // TearDown releases directInput without checking it, so the test leaves a new object in place
    // of the one it used up.
    ASSERT_HR(DI_OK, DirectInputCreateEx(Instance(), 0x0700, IID_IDirectInput7A,
                                         reinterpret_cast<LPVOID*>(&directInput), nullptr));
}

TEST_F(SystemDevices, CooperativeLevels)
{
    // The rows add up to these rules: one of exclusive and shared, and one of foreground and
    // background, must be given. Exclusive does not go with background, and a missing window is
    // accepted for shared background but not for shared foreground. The keyboard and the mouse
    // have separate columns, so a row can tell them apart if their answers ever differ.
    const struct {
        const char* name;
        DWORD flags;
        bool window;
        HRESULT keyboard, mouse;
    } cases[] = {
        {"exclusive foreground", DISCL_EXCLUSIVE | DISCL_FOREGROUND, true, DI_OK, DI_OK},
        {"shared background", DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, true, DI_OK, DI_OK},
        {"shared background, no window", DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, false, DI_OK,
         DI_OK},
        {"shared foreground, no window", DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, false, E_HANDLE,
         E_HANDLE},
        {"exclusive background", DISCL_EXCLUSIVE | DISCL_BACKGROUND, true, DIERR_UNSUPPORTED,
         DIERR_UNSUPPORTED},
        {"no foreground or background", DISCL_NONEXCLUSIVE, true, DIERR_INVALIDPARAM,
         DIERR_INVALIDPARAM},
        {"both exclusive and shared", DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, true,
         DIERR_INVALIDPARAM, DIERR_INVALIDPARAM},
        {"no Windows key", DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, true, DI_OK,
         DI_OK},
    };
    LPDIRECTINPUTDEVICE7A keyboard = Create(GUID_SysKeyboard);
    LPDIRECTINPUTDEVICE7A mouse = Create(GUID_SysMouse);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(mouse, nullptr);
    // The same two devices go through the rows one after another without being acquired, since an
    // acquired device refuses a new level. The last row succeeds after several refusals, so a
    // refused call does not spoil the device.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_HR(c.keyboard, keyboard->SetCooperativeLevel(c.window ? hwnd : nullptr, c.flags));
        EXPECT_HR(c.mouse, mouse->SetCooperativeLevel(c.window ? hwnd : nullptr, c.flags));
    }
    // A handle that was valid once and is not null. It gets the same E_HANDLE as the missing
    // window above, so the call checks that the window still exists.
    HWND gone = CreateWindowExA(0, "dinput system devices", "gone", WS_POPUP, 0, 0, 8, 8, nullptr,
                                nullptr, Instance(), nullptr);
    DestroyWindow(gone);
    EXPECT_HR(E_HANDLE, keyboard->SetCooperativeLevel(gone, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND));
}

// Every call out of order, with a wrong size or a wrong argument, on the keyboard.
TEST_F(SystemDevices, RefusalsInEveryOrder)
{
    LPDIRECTINPUTDEVICE7A keyboard = Create(GUID_SysKeyboard);
    ASSERT_NE(keyboard, nullptr);
    BYTE keys[256];
    DIDEVICEOBJECTDATA data[4];
    DWORD count = 4;
    // The steps build on each other: the device starts with no format, no buffer and not acquired,
    // and gains them one at a time, so the result of the same call changes along the way.
    EXPECT_HR(DIERR_NOTACQUIRED, keyboard->GetDeviceState(sizeof keys, keys));
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->Acquire()) << "no data format yet";
    EXPECT_HR(DIERR_NOTACQUIRED, keyboard->Poll());
    // The missing buffer is reported before the missing acquisition. Once a buffer size is set
    // below, the same call gives DIERR_NOTACQUIRED instead.
    EXPECT_HR(DIERR_NOTBUFFERED, keyboard->GetDeviceData(sizeof data[0], data, &count, 0));
    // DI_NOEFFECT is a success code, so a check for mere success would not tell it from DI_OK.
    EXPECT_HR(DI_NOEFFECT, keyboard->Unacquire());

    // Each copy spoils one field of a good format, so the refusal can come from nothing else.
    DIDATAFORMAT badSize = c_dfDIKeyboard;
    badSize.dwSize = 8;
    DIDATAFORMAT badEntry = c_dfDIKeyboard;
    badEntry.dwObjSize = 8;
    EXPECT_HR(E_POINTER, keyboard->SetDataFormat(nullptr));
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->SetDataFormat(&badSize));
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->SetDataFormat(&badEntry));
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->SetDataFormat(&c_dfDIMouse))
        << "a keyboard has no X and Y axes";
    EXPECT_HR(DI_OK, keyboard->SetDataFormat(&c_dfDIJoystick))
        << "every object of the joystick format is optional";
    // Replaces the joystick format that was just accepted, and makes the packet 256 bytes again,
    // the size of keys.
    ASSERT_HR(DI_OK, keyboard->SetDataFormat(&c_dfDIKeyboard));
    EXPECT_HR(DIERR_NOTACQUIRED, keyboard->GetDeviceState(sizeof keys, keys));

    // The good record asks for 8 entries, and each copy spoils one part of it: an object named
    // although DIPH_DEVICE means the whole device, a record size too short, and a header size too
    // short.
    DIPROPDWORD size = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 8};
    DIPROPDWORD withObject = size;
    withObject.diph.dwObj = DIK_A;
    DIPROPDWORD shortRecord = size;
    shortRecord.diph.dwSize = 8;
    DIPROPDWORD shortHeader = size;
    shortHeader.diph.dwHeaderSize = 8;
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->SetProperty(DIPROP_BUFFERSIZE, &withObject.diph));
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->SetProperty(DIPROP_BUFFERSIZE, &shortRecord.diph));
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->SetProperty(DIPROP_BUFFERSIZE, &shortHeader.diph));
    // A null property header gives DIERR_INVALIDPARAM, where a null data format above gives
    // E_POINTER.
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->SetProperty(DIPROP_BUFFERSIZE, nullptr));
    ASSERT_HR(DI_OK, keyboard->SetProperty(DIPROP_BUFFERSIZE, &size.diph));
    // Starts at 0, so the 8 must come from the device.
    DIPROPDWORD read = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 0};
    ASSERT_HR(DI_OK, keyboard->GetProperty(DIPROP_BUFFERSIZE, &read.diph));
    EXPECT_EQ(read.dwData, 8u);
    EXPECT_HR(DIERR_NOTACQUIRED, keyboard->GetDeviceData(sizeof data[0], data, &count, 0));

    // No window is needed for a shared background device, so the keyboard can be acquired
    // whichever window has the focus.
    ASSERT_HR(DI_OK, keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
    ASSERT_HR(DI_OK, keyboard->Acquire());
    // Acquiring is not counted: this second call changes nothing, and the single Unacquire at the
    // end is enough, as the DI_NOEFFECT after it shows.
    EXPECT_HR(DI_NOEFFECT, keyboard->Acquire());
    // While the device is acquired its setup is frozen. Even the buffer size and format it already
    // has are refused, so a program must call Unacquire first.
    EXPECT_HR(DIERR_ACQUIRED, keyboard->SetProperty(DIPROP_BUFFERSIZE, &size.diph));
    EXPECT_HR(DIERR_ACQUIRED, keyboard->SetDataFormat(&c_dfDIKeyboard));
    EXPECT_HR(DIERR_ACQUIRED,
              keyboard->SetCooperativeLevel(hwnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND));
    EXPECT_HR(DI_OK, keyboard->GetDeviceState(sizeof keys, keys));
    // One byte less than the format's 256 is already refused; the buffer is not filled in part.
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->GetDeviceState(sizeof keys - 1, keys));
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->GetDeviceState(sizeof keys, nullptr));
    // The count is both input and output, so it is set again before each call instead of trusting
    // what the last one left.
    count = 4;
    // 12 is smaller than the 16 bytes of DIDEVICEOBJECTDATA, so the entry size is refused.
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->GetDeviceData(12, data, &count, 0));
    count = 4;
    EXPECT_HR(DI_OK, keyboard->GetDeviceData(sizeof data[0], data, &count, DIGDD_PEEK));
    // With no array to fill there is nothing for the count to bound, so INFINITE stands for
    // whatever the buffer holds. Without DIGDD_PEEK the entries are removed.
    count = INFINITE;
    EXPECT_HR(DI_OK, keyboard->GetDeviceData(sizeof data[0], nullptr, &count, 0)) << "a flush";
    KNOWN_DIFFERENCE_WINE("IDirectInputDevice2::Poll (DirectX 7 documentation)",
                          "Wine gives DI_OK; a device that needs no polling answers DI_NOEFFECT")
    {
        // The same call gave DIERR_NOTACQUIRED before Acquire; now it succeeds but has nothing to
        // do.
        EXPECT_HR(DI_NOEFFECT, keyboard->Poll());
    }
    EXPECT_HR(DI_OK, keyboard->Unacquire());
    EXPECT_HR(DI_NOEFFECT, keyboard->Unacquire());
}

TEST_F(SystemDevices, AFormatMustHoldItsEntries)
{
    LPDIRECTINPUTDEVICE7A keyboard = Create(GUID_SysKeyboard);
    ASSERT_NE(keyboard, nullptr);
    // Keys with codes from 128 to 255 have offsets outside a packet of 128 bytes.
    DIDATAFORMAT tooSmall = c_dfDIKeyboard;
    tooSmall.dwDataSize = 128;
    // 258 bytes reach past the highest offset, 255, but leave 2 over when divided by 4, so this
    // copy breaks the rule of whole multiples and no other.
    DIDATAFORMAT notWhole = c_dfDIKeyboard;
    notWhole.dwDataSize = 258;
    KNOWN_DIFFERENCE_WINE("DIDATAFORMAT structure (DirectX 7 documentation)",
                          "Wine takes a packet smaller than its entries' offsets, or not a "
                          "multiple of 4 bytes; the size must be a multiple of 4 past every offset")
    {
        EXPECT_HR(DIERR_INVALIDPARAM, keyboard->SetDataFormat(&tooSmall));
        EXPECT_HR(DIERR_INVALIDPARAM, keyboard->SetDataFormat(&notWhole));
    }
}

// Appends a copy of each object. It never clears the vector, so a caller that uses one twice has
// to empty it in between.
BOOL CALLBACK KeepObject(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context)
{
    static_cast<std::vector<DIDEVICEOBJECTINSTANCEA>*>(context)->push_back(*object);
    return DIENUM_CONTINUE;
}

TEST_F(SystemDevices, TheMouseSaysWhatItHas)
{
    LPDIRECTINPUTDEVICE7A mouse = Create(GUID_SysMouse);
    ASSERT_NE(mouse, nullptr);
    DIDEVCAPS caps{};
    // The caller states the structure's size before the call; 8 is not a size the call knows,
    // whereas the full 44 bytes are accepted below.
    caps.dwSize = 8;
    EXPECT_HR(DIERR_INVALIDPARAM, mouse->GetCapabilities(&caps));
    EXPECT_HR(E_POINTER, mouse->GetCapabilities(nullptr));
    caps.dwSize = sizeof caps;
    ASSERT_HR(DI_OK, mouse->GetCapabilities(&caps));
    EXPECT_TRUE(caps.dwFlags & DIDC_ATTACHED);
    EXPECT_EQ(caps.dwDevType,
              static_cast<DWORD>(DIDEVTYPE_MOUSE | DIDEVTYPEMOUSE_TRADITIONAL << 8));
    // The wheel counts as the third axis. The number of buttons depends on the mouse attached, so
    // only a lower bound is checked.
    EXPECT_EQ(caps.dwAxes, 3u);
    EXPECT_GE(caps.dwButtons, 3u);
    EXPECT_EQ(caps.dwPOVs, 0u);

    std::vector<DIDEVICEOBJECTINSTANCEA> objects;
    EXPECT_HR(DIERR_INVALIDPARAM, mouse->EnumObjects(nullptr, nullptr, DIDFT_ALL));
    ASSERT_HR(DI_OK, mouse->EnumObjects(KeepObject, &objects, DIDFT_ALL));
    // With no hats, axes and buttons account for the whole list. The test stops here on a
    // mismatch, because the loop takes the first three entries for axes.
    ASSERT_EQ(objects.size(), caps.dwAxes + caps.dwButtons);
    const GUID* axes[3] = {&GUID_XAxis, &GUID_YAxis, &GUID_ZAxis};
    for (size_t i = 0; i < objects.size(); ++i) {
        const DIDEVICEOBJECTINSTANCEA& o = objects[i];
        bool axis = i < 3;
        DWORD instance = static_cast<DWORD>(i);
        // Instance numbers run on from the axes into the buttons, so an object's number is its
        // place in the list: the first button is 3, not 0.
        EXPECT_EQ(o.dwType, (axis ? DIDFT_RELAXIS : DIDFT_PSHBUTTON) | DIDFT_MAKEINSTANCE(instance))
            << "object " << i;
        // These are the offsets of the mouse formats, even though no format has been set yet. The
        // second button, object 4, stands at 12 + 4 - 3 = 13.
        EXPECT_EQ(o.dwOfs, axis ? 4 * instance : 12 + instance - 3) << "object " << i;
        EXPECT_TRUE(o.guidType == (axis ? *axes[i] : GUID_Button)) << "object " << i;
        // Only the aspect bits are compared, so other flags an object may carry do not matter
        // here.
        EXPECT_EQ(o.dwFlags & DIDOI_ASPECTMASK, axis ? DIDOI_ASPECTPOSITION : 0u) << "object " << i;
    }
    // Emptied first, or the buttons would be added to the full list from before.
    objects.clear();
    ASSERT_HR(DI_OK, mouse->EnumObjects(KeepObject, &objects, DIDFT_BUTTON));
    EXPECT_EQ(objects.size(), caps.dwButtons) << "only the kind asked for";

    // DIPH_BYOFFSET names an object by its place in the current data format, so a format must be
    // set before the property calls below.
    ASSERT_HR(DI_OK, mouse->SetDataFormat(&c_dfDIMouse));
    DIPROPDWORD granularity = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), DIMOFS_Z, DIPH_BYOFFSET},
                               0};
    ASSERT_HR(DI_OK, mouse->GetProperty(DIPROP_GRANULARITY, &granularity.diph));
    EXPECT_EQ(granularity.dwData, 120u) << "a notch of the wheel";
    granularity.diph.dwObj = DIMOFS_X;
    ASSERT_HR(DI_OK, mouse->GetProperty(DIPROP_GRANULARITY, &granularity.diph));
    EXPECT_EQ(granularity.dwData, 1u);
    DIPROPRANGE range = {
        {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), DIMOFS_X, DIPH_BYOFFSET}, 0, 0};
    // A relative axis reports movement and has no ends, so both limits are the special values for
    // no limit. They start at 0 here, so the call must have written them.
    ASSERT_HR(DI_OK, mouse->GetProperty(DIPROP_RANGE, &range.diph));
    EXPECT_EQ(range.lMin, DIPROPRANGE_NOMIN);
    EXPECT_EQ(range.lMax, DIPROPRANGE_NOMAX);
    // 5 is neither of the two axis modes, 0 for absolute and 1 for relative, so the value itself
    // is refused.
    DIPROPDWORD mode = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 5};
    EXPECT_HR(DIERR_INVALIDPARAM, mouse->SetProperty(DIPROP_AXISMODE, &mode.diph));
    mode.dwData = DIPROPAXISMODE_ABS;
    EXPECT_HR(DI_OK, mouse->SetProperty(DIPROP_AXISMODE, &mode.diph));
    // The new format makes the packet 20 bytes. That is why the 16 bytes of DIMOUSESTATE are
    // refused at the end, although they would have suited the format set before.
    ASSERT_HR(DI_OK, mouse->SetDataFormat(&c_dfDIMouse2));
    ASSERT_HR(DI_OK, mouse->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
    ASSERT_HR(DI_OK, mouse->Acquire());
    DIMOUSESTATE2 state;
    EXPECT_HR(DI_OK, mouse->GetDeviceState(sizeof state, &state));
    EXPECT_HR(DIERR_INVALIDPARAM, mouse->GetDeviceState(sizeof(DIMOUSESTATE), &state));
}

TEST_F(SystemDevices, TheKeyboardNamesItsKeys)
{
    LPDIRECTINPUTDEVICE7A keyboard = Create(GUID_SysKeyboard);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_HR(DI_OK, keyboard->SetDataFormat(&c_dfDIKeyboard));
    DIDEVICEOBJECTINSTANCEA space{};
    space.dwSize = sizeof space;
    // In the keyboard format the offset is the key code, so DIK_SPACE finds the space bar. Its
    // instance number is the same code, which gives 0x3904 as its type: 0x39 shifted up a byte,
    // plus 4 for a push button.
    ASSERT_HR(DI_OK, keyboard->GetObjectInfo(&space, DIK_SPACE, DIPH_BYOFFSET));
    EXPECT_EQ(space.dwOfs, static_cast<DWORD>(DIK_SPACE));
    EXPECT_EQ(space.dwType, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(DIK_SPACE));
    EXPECT_TRUE(space.guidType == GUID_Key);
    DIDEVICEOBJECTINSTANCEA byId{};
    byId.dwSize = sizeof byId;
    // The type found by the first lookup serves as the identifier for the second, which must lead
    // back to the same offset.
    ASSERT_HR(DI_OK, keyboard->GetObjectInfo(&byId, space.dwType, DIPH_BYID));
    EXPECT_EQ(byId.dwOfs, space.dwOfs) << "the same key by its identifier";
    // DIPH_DEVICE means the whole device and so picks out no object to describe.
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->GetObjectInfo(&space, 0, DIPH_DEVICE));
    // Spoiled only now, after the lookups above have taken what they need from this record.
    space.dwSize = 12;
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->GetObjectInfo(&space, DIK_SPACE, DIPH_BYOFFSET));

    std::vector<DIDEVICEOBJECTINSTANCEA> keys;
    ASSERT_HR(DI_OK, keyboard->EnumObjects(KeepObject, &keys, DIDFT_ALL));
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_HR(DI_OK, keyboard->GetCapabilities(&caps));
    // A keyboard has nothing but keys, so its button count must match the full list of objects.
    EXPECT_EQ(keys.size(), caps.dwButtons);
    EXPECT_GE(caps.dwButtons, 101u) << "a PC keyboard's keys";
    bool arrows = false;
    // The right arrow is an extended key with code 0xCD, so finding it shows that the list goes
    // beyond the plain codes below 0x80.
    for (const auto& key : keys) arrows = arrows || key.dwOfs == DIK_RIGHT;
    EXPECT_TRUE(arrows);
    // The loop runs over the keys that are there, which need not be a run without gaps, so each
    // type is checked against the key's own offset and not its place in the list.
    for (const auto& key : keys)
        EXPECT_EQ(key.dwType, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(key.dwOfs)) << key.tszName;

    DIDEVICEINSTANCEA info{};
    info.dwSize = sizeof info;
    ASSERT_HR(DI_OK, keyboard->GetDeviceInfo(&info));
    EXPECT_TRUE(info.guidInstance == GUID_SysKeyboard);
    // Too short for the 580 bytes of DIDEVICEINSTANCEA; the rest of the call is the same as the
    // one that just succeeded.
    info.dwSize = 100;
    EXPECT_HR(DIERR_INVALIDPARAM, keyboard->GetDeviceInfo(&info));
}

BOOL CALLBACK CountEffect(LPCDIEFFECTINFOA, LPVOID context)
{
    ++*static_cast<int*>(context);
    return DIENUM_CONTINUE;
}

TEST_F(SystemDevices, ForceFeedbackIsNotThere)
{
    LPDIRECTINPUTDEVICE7A keyboard = Create(GUID_SysKeyboard);
    ASSERT_NE(keyboard, nullptr);
    // With null pointers the call gives E_POINTER, not the DIERR_UNSUPPORTED that the other force
    // feedback calls below give.
    EXPECT_HR(E_POINTER, keyboard->CreateEffect(GUID_XAxis, nullptr, nullptr, nullptr));
    DWORD state = 0;
    EXPECT_HR(DIERR_UNSUPPORTED, keyboard->GetForceFeedbackState(&state));
    EXPECT_HR(DIERR_UNSUPPORTED, keyboard->SendForceFeedbackCommand(1));
    int effects = 0;
    // Having no effects is not an error: the enumeration succeeds without calling back, so the
    // counter stays at 0.
    EXPECT_HR(DI_OK, keyboard->EnumEffects(CountEffect, &effects, 0));
    EXPECT_EQ(effects, 0);
}

TEST_F(SystemDevices, OnlyReleasedInterfacesEndTheObject)
{
    LPDIRECTINPUTDEVICE7A keyboard = Create(GUID_SysKeyboard);
    ASSERT_NE(keyboard, nullptr);
    LPDIRECTINPUTDEVICEA first = nullptr;
    ASSERT_HR(DI_OK,
              keyboard->QueryInterface(IID_IDirectInputDeviceA, reinterpret_cast<void**>(&first)));
    // The two interfaces are two references to one device, so the first release leaves 1 and the
    // device stays usable through the other.
    EXPECT_EQ(keyboard->Release(), 1u) << "the other interface still holds it";
    EXPECT_HR(DI_OK, first->SetDataFormat(&c_dfDIKeyboard));
    // The reference the fixture would have released is already gone, so the list is emptied;
    // otherwise TearDown would release the device once too often.
    devices.clear();
    EXPECT_EQ(first->Release(), 0u);
}

}  // namespace
