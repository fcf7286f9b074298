// The DirectInput object with virtual joysticks: an injected failure of its creation, devices
// holding their object, enumeration of attached joysticks in SDL's order with stable instance
// GUIDs, and device creation. What needs no joystick is in ../conformance/, on both builds.
#include "dinput_fixture.h"
#include "dinput/dinput_factory.h"

#include <cstring>

namespace {

// Checks the DirectInput object itself: its reference counts, how it lists and describes devices,
// which devices it makes, and how the one from the COM factory behaves before Initialize. Tests
// attach virtual joysticks, enumerate through a callback that gathers into a container passed as
// context, and compare with the instance GUIDs platform_testing gives. Output pointers start out
// non-null where a call should fail, so that a null afterwards shows that the call cleared them.
// Objects a test makes besides the fixture's own are released by the test, devices before the
// object they hold.
const GUID kIidUnknown = {
    0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

using DirectInputObject = DirectInputTest;

TEST_F(DirectInputObject, AnInjectedFailureLeavesNoObject)
{
    // The failure is set up under the function's name and gives the code it is to return. The
    // fixture's own object was made before this and is not touched.
    platform_testing::FailCall("DirectInputCreateEx", DIERR_GENERIC);
    LPVOID made = this;
    EXPECT_HR(DIERR_GENERIC, DirectInputCreateEx(instance, DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                                 &made, nullptr));
    EXPECT_EQ(made, nullptr);
}

TEST_F(DirectInputObject, CountsReferencesAndDevicesHoldTheirObject)
{
    void* asUnknown = nullptr;
    // kIidUnknown is the id of IUnknown. The count goes from 1 to 2, and the pointer has to be the
    // object's own.
    ASSERT_HR(DI_OK, directInput->QueryInterface(kIidUnknown, &asUnknown));
    EXPECT_EQ(asUnknown, static_cast<void*>(directInput));
    // The query left the count at 2, so AddRef gives 3; the two releases undo both and leave the
    // fixture's single reference.
    EXPECT_EQ(directInput->AddRef(), 3u);
    EXPECT_EQ(directInput->Release(), 2u);
    EXPECT_EQ(directInput->Release(), 1u);
    void* other = this;
    // The id of a device interface is a real one, but not one this object has.
    EXPECT_HR(E_NOINTERFACE, directInput->QueryInterface(IID_IDirectInputDevice7A, &other));
    EXPECT_EQ(other, nullptr);

    int stick = platform_testing::AttachJoystick();
    LPDIRECTINPUTDEVICE7A device = Create(stick);
    ASSERT_NE(device, nullptr);
    // The test releases this device itself, so TearDown must not find it in the list.
    devices.clear();
    // The device added a reference, making 2. Giving up the fixture's leaves the 1 that the device
    // holds.
    EXPECT_EQ(directInput->Release(), 1u) << "the device keeps the DirectInput object alive";
    // The fixture's reference has been given back, so TearDown must not get this pointer any more.
    directInput = nullptr;
    EXPECT_EQ(device->AddRef(), 2u);
    EXPECT_EQ(device->Release(), 1u);
    // The device still works when the test holds no reference to its object.
    EXPECT_HR(DI_OK, device->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
    EXPECT_EQ(device->Release(), 0u);
}

TEST_F(DirectInputObject, ListsAttachedJoysticksInOrderWithStableGuids)
{
    EXPECT_TRUE(Listed().empty());
    int first = platform_testing::AttachJoystick(2, 4, 0, "first");
    int second = platform_testing::AttachJoystick(2, 4, 0, "second");
    int third = platform_testing::AttachJoystick(2, 4, 0, "third");
    ASSERT_GE(first, 0);
    ASSERT_GE(third, 0);
    std::vector<GUID> all = {platform_testing::JoystickInstanceGuid(first),
                             platform_testing::JoystickInstanceGuid(second),
                             platform_testing::JoystickInstanceGuid(third)};
    EXPECT_NE(all[0], all[1]);
    EXPECT_NE(all[1], all[2]);
    EXPECT_EQ(Listed(), all);
    // The system devices come first, mouse before keyboard, and the joysticks follow in the order
    // they were attached.
    std::vector<GUID> every = {GUID_SysMouse, GUID_SysKeyboard};
    every.insert(every.end(), all.begin(), all.end());
    EXPECT_EQ(Listed(0, DIEDFL_ALLDEVICES), every) << "device type 0 lists every device";

    platform_testing::DetachJoystick(second);
    // The parentheses keep the macro from splitting its argument at the comma between the braces.
    EXPECT_EQ(Listed(), (std::vector<GUID>{all[0], all[2]})) << "the others keep their GUIDs";
    // Attached without the name of the one pulled out, so it counts as a new joystick: it goes to
    // the end of the list and gets a GUID of its own.
    int fourth = platform_testing::AttachJoystick();
    EXPECT_EQ(Listed(),
              (std::vector<GUID>{all[0], all[2], platform_testing::JoystickInstanceGuid(fourth)}));
    EXPECT_NE(platform_testing::JoystickInstanceGuid(fourth), all[1])
        << "a new joystick never takes a GUID back";

    // Asking for a type leaves out the rest, although three joysticks are attached at this point.
    EXPECT_EQ(Listed(DIDEVTYPE_MOUSE), std::vector<GUID>{GUID_SysMouse});
    EXPECT_EQ(Listed(DIDEVTYPE_KEYBOARD), std::vector<GUID>{GUID_SysKeyboard});
    // Both flags have to hold, and none of the virtual joysticks has force feedback.
    EXPECT_TRUE(Listed(DIDEVTYPE_JOYSTICK, DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK).empty());
}

// Two joysticks are attached, so a count of 1 means that the stop was obeyed and the list did not
// simply end.
TEST_F(DirectInputObject, EnumerationStopsWhenTheCallbackSaysSo)
{
    platform_testing::AttachJoystick();
    platform_testing::AttachJoystick();
    // Counts across the whole test. The refused calls below get the same counter, and it has to
    // stay at 1.
    int calls = 0;
    auto stop = [](LPCDIDEVICEINSTANCEA, LPVOID context) -> BOOL {
        ++*static_cast<int*>(context);
        return DIENUM_STOP;
    };
    EXPECT_HR(DI_OK,
              directInput->EnumDevices(DIDEVTYPE_JOYSTICK, stop, &calls, DIEDFL_ATTACHEDONLY));
    EXPECT_EQ(calls, 1);

    EXPECT_HR(DIERR_INVALIDPARAM,
              directInput->EnumDevices(DIDEVTYPE_JOYSTICK, nullptr, nullptr, DIEDFL_ATTACHEDONLY));
    // The callback and type are valid here, so it is the unknown flag that gets the call refused.
    EXPECT_HR(DIERR_INVALIDPARAM,
              directInput->EnumDevices(DIDEVTYPE_JOYSTICK, stop, &calls, 0x8000));
    platform_testing::FailCall("IDirectInput7A::EnumDevices", DIERR_GENERIC);
    EXPECT_HR(DIERR_GENERIC,
              directInput->EnumDevices(DIDEVTYPE_JOYSTICK, stop, &calls, DIEDFL_ATTACHEDONLY));
    EXPECT_EQ(calls, 1) << "refused enumerations call nothing";
}

TEST_F(DirectInputObject, DescribesEachJoystick)
{
    // "Джойстик" in UTF-8 as SDL names it; DirectInput's A names are Windows-1251.
    platform_testing::AttachJoystick(
        2, 4, 0, "\xD0\x94\xD0\xB6\xD0\xBE\xD0\xB9\xD1\x81\xD1\x82\xD0\xB8\xD0\xBA");
    std::vector<DIDEVICEINSTANCEA> seen;
    // The names are arrays inside the structure, so this copy keeps them after the callback has
    // returned.
    auto keep = [](LPCDIDEVICEINSTANCEA instance, LPVOID context) -> BOOL {
        static_cast<std::vector<DIDEVICEINSTANCEA>*>(context)->push_back(*instance);
        return DIENUM_CONTINUE;
    };
    ASSERT_HR(DI_OK,
              directInput->EnumDevices(DIDEVTYPE_JOYSTICK, keep, &seen, DIEDFL_ATTACHEDONLY));
    ASSERT_EQ(seen.size(), 1u);
    // The size is filled in by the enumeration, not by the test.
    EXPECT_EQ(seen[0].dwSize, sizeof(DIDEVICEINSTANCEA));
    EXPECT_EQ(GET_DIDEVICE_TYPE(seen[0].dwDevType), DIDEVTYPE_JOYSTICK);
    // Eight letters of two bytes each in UTF-8 become eight single bytes: the first, D0 94, is
    // U+0414 and turns into C4.
    EXPECT_STREQ(seen[0].tszProductName, "\xC4\xE6\xEE\xE9\xF1\xF2\xE8\xEA");
    EXPECT_STREQ(seen[0].tszInstanceName, "\xC4\xE6\xEE\xE9\xF1\xF2\xE8\xEA");
}

// Through the W interfaces the same name is wide: the code points of the Cyrillic letters.
TEST_F(DirectInputObject, DescribesEachJoystickInWideCharactersThroughTheWInterfaces)
{
    int stick = platform_testing::AttachJoystick(
        2, 4, 0, "\xD0\x94\xD0\xB6\xD0\xBE\xD0\xB9\xD1\x81\xD1\x82\xD0\xB8\xD0\xBA");
    LPDIRECTINPUT7W wide = nullptr;
    // The wide interface is asked of the same object and adds a reference to it, which is given
    // back at the end.
    ASSERT_HR(DI_OK,
              directInput->QueryInterface(IID_IDirectInput7W, reinterpret_cast<void**>(&wide)));
    std::vector<DIDEVICEINSTANCEW> seen;
    auto keep = [](LPCDIDEVICEINSTANCEW instance, LPVOID context) -> BOOL {
        static_cast<std::vector<DIDEVICEINSTANCEW>*>(context)->push_back(*instance);
        return DIENUM_CONTINUE;
    };
    ASSERT_HR(DI_OK, wide->EnumDevices(DIDEVTYPE_JOYSTICK, keep, &seen, DIEDFL_ATTACHEDONLY));
    ASSERT_EQ(seen.size(), 1u);
    // Kept as a wstring, since comparing the arrays as pointers would compare addresses and not
    // text.
    const std::wstring name = L"\u0414\u0436\u043E\u0439\u0441\u0442\u0438\u043A";
    EXPECT_EQ(std::wstring(seen[0].tszProductName), name);
    EXPECT_EQ(std::wstring(seen[0].tszInstanceName), name);
    GUID found{};
    // Finds the instance by its name among the joysticks; the GUID it gives is then good for
    // CreateDevice.
    EXPECT_HR(DI_OK, wide->FindDevice(GUID_Joystick, name.c_str(), &found));
    EXPECT_TRUE(IsEqualGUID(found, platform_testing::JoystickInstanceGuid(stick)));
    LPDIRECTINPUTDEVICEW device = nullptr;
    ASSERT_HR(DI_OK, wide->CreateDevice(found, &device, nullptr));
    // GetDeviceInfo needs the size filled in beforehand, unlike the enumeration, which hands out
    // its own structure.
    DIDEVICEINSTANCEW info{};
    info.dwSize = sizeof info;
    ASSERT_HR(DI_OK, device->GetDeviceInfo(&info));
    EXPECT_EQ(std::wstring(info.tszProductName), name);
    // The device goes first, as it holds the object. Query and device had brought the count to 3;
    // this makes it 2, and the release of wide leaves the fixture's 1.
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(wide->Release(), 1u);
}

// DirectInput 8 lists a joystick among the game controllers, with its own device type.
TEST_F(DirectInputObject, DirectInput8ListsAJoystickAsAGameController)
{
    int stick = platform_testing::AttachJoystick(2, 4, 0, "stick");
    LPDIRECTINPUT8A eight = nullptr;
    // A separate object from the fixture's, with a count of its own that has to reach 0 at the
    // end.
    ASSERT_HR(DI_OK, DirectInput8Create(GetModuleHandleA(nullptr), 0x0800, IID_IDirectInput8A,
                                        reinterpret_cast<LPVOID*>(&eight), nullptr));
    std::vector<DIDEVICEINSTANCEA> seen;
    auto keep = [](LPCDIDEVICEINSTANCEA instance, LPVOID context) -> BOOL {
        static_cast<std::vector<DIDEVICEINSTANCEA>*>(context)->push_back(*instance);
        return DIENUM_CONTINUE;
    };
    // Classes and device types share one parameter. With one joystick attached, the pointer class
    // gives the mouse and the class of all devices gives mouse, keyboard and joystick, so 3. The
    // joystick is not a gamepad, so that type gives 0.
    const struct {
        DWORD filter;
        size_t count;
    } filters[] = {{DI8DEVCLASS_GAMECTRL, 1},
                   {DI8DEVTYPE_JOYSTICK, 1},
                   {DI8DEVCLASS_POINTER, 1},
                   {DI8DEVCLASS_ALL, 3},
                   {DI8DEVTYPE_GAMEPAD, 0}};
    for (const auto& f : filters) {
        SCOPED_TRACE(f.filter);
        // The callback appends, so what the filter before it found has to be cleared or the counts
        // would add up.
        seen.clear();
        ASSERT_HR(DI_OK, eight->EnumDevices(f.filter, keep, &seen, DIEDFL_ATTACHEDONLY));
        EXPECT_EQ(seen.size(), f.count);
    }
    seen.clear();
    ASSERT_HR(DI_OK, eight->EnumDevices(DI8DEVCLASS_GAMECTRL, keep, &seen, DIEDFL_ATTACHEDONLY));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(IsEqualGUID(seen[0].guidInstance, platform_testing::JoystickInstanceGuid(stick)));
    EXPECT_EQ(GET_DIDEVICE_TYPE(seen[0].dwDevType), DI8DEVTYPE_JOYSTICK);
    EXPECT_EQ(GET_DIDEVICE_SUBTYPE(seen[0].dwDevType), DI8DEVTYPEJOYSTICK_STANDARD);
    LPDIRECTINPUTDEVICE8A device = nullptr;
    ASSERT_HR(DI_OK, eight->CreateDevice(seen[0].guidInstance, &device, nullptr));
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_HR(DI_OK, device->GetCapabilities(&caps));
    // Listing and device have to agree on the whole type word, subtype included.
    EXPECT_EQ(caps.dwDevType, seen[0].dwDevType);
    EXPECT_EQ(device->Release(), 0u);
    // The classes run from 0 to 4 and the device types start well above 5, so 5 is neither.
    EXPECT_HR(DIERR_INVALIDPARAM, eight->EnumDevices(5, keep, &seen, 0)) << "no such class";
    EXPECT_EQ(eight->Release(), 0u);
}

TEST_F(DirectInputObject, CreatesDevicesOnlyForAttachedJoysticks)
{
    int stick = platform_testing::AttachJoystick();
    GUID guid = platform_testing::JoystickInstanceGuid(stick);
    const GUID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    // The second case uses the GUID of the attached joystick, so its refusal can come from the
    // interface id alone.
    const struct {
        const char* name;
        const GUID* instance;
        const GUID* iid;
        HRESULT result;
    } cases[] = {
        {"an unknown instance", &unknown, &IID_IDirectInputDevice7A, DIERR_DEVICENOTREG},
        {"the DirectInput interface", &guid, &IID_IDirectInput7A, DIERR_NOINTERFACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so that a null left by the case before cannot pass for this
        // one's.
        LPVOID device = this;
        EXPECT_HR(c.result, directInput->CreateDeviceEx(*c.instance, *c.iid, &device, nullptr));
        EXPECT_EQ(device, nullptr);
    }
    // The same GUID named an attached joystick until now, so the pull is what makes it unknown.
    platform_testing::DetachJoystick(stick);
    LPVOID device = this;
    EXPECT_HR(DIERR_DEVICENOTREG,
              directInput->CreateDeviceEx(guid, IID_IDirectInputDevice7A, &device, nullptr))
        << "a detached joystick is gone";
    EXPECT_EQ(device, nullptr);
}

}  // namespace

namespace {

// The object COM's factory makes (CoCreateInstance), before and after its Initialize.
TEST_F(DirectInputObject, TheFactorysObjectAnswersNotInitialisedUntilInitialize)
{
    LPDIRECTINPUT7A made = nullptr;
    // Makes the object without initialising it, in contrast to DirectInputCreateEx, whose object
    // is usable at once.
    ASSERT_HR(DI_OK, platform_dinput::factory::CreateUninitialised(
                         CLSID_DirectInput, IID_IDirectInput7A, reinterpret_cast<LPVOID*>(&made)));
    ASSERT_NE(made, nullptr);
    std::vector<GUID> listed;
    LPVOID device = this;
    // The keyboard, present without any joystick, is what these calls ask for, so the refusals are
    // due to the missing Initialize.
    EXPECT_HR(DIERR_NOTINITIALIZED, made->EnumDevices(0, &Collect, &listed, 0));
    EXPECT_HR(DIERR_NOTINITIALIZED, made->GetDeviceStatus(GUID_SysKeyboard));
    EXPECT_HR(DIERR_NOTINITIALIZED, made->RunControlPanel(nullptr, 0));
    EXPECT_HR(DIERR_NOTINITIALIZED,
              made->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInputDevice7A, &device, nullptr));
    EXPECT_EQ(device, nullptr);
    // Two ways to be refused: no module instance, and version 0x0800, which is newer than this
    // interface goes.
    EXPECT_HR(DIERR_INVALIDPARAM, made->Initialize(nullptr, 0x0700));
    EXPECT_HR(DIERR_OLDDIRECTINPUTVERSION, made->Initialize(instance, 0x0800));
    EXPECT_HR(DIERR_NOTINITIALIZED, made->EnumDevices(0, &Collect, &listed, 0))
        << "a refused Initialize leaves it as it was";
    // The object can still be initialised after the refused attempts.
    ASSERT_HR(DI_OK, made->Initialize(instance, 0x0700));
    EXPECT_HR(DI_OK, made->EnumDevices(DIDEVTYPE_KEYBOARD, &Collect, &listed, 0));
    // Exactly one entry also shows that the refused enumerations above put nothing into the same
    // list.
    EXPECT_EQ(listed, std::vector<GUID>{GUID_SysKeyboard});
    ASSERT_HR(DI_OK,
              made->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInputDevice7A, &device, nullptr));
    // The device holds a reference to the object, so it has to go first for the object's release
    // to be the last.
    ExpectLastRelease(static_cast<IUnknown*>(device), "the keyboard");
    ExpectLastRelease(made, "the factory's object");

    LPVOID other = this;
    // A device class is not one the factory makes, so it is refused by class. The call after it
    // names a class the factory does make and fails on the interface instead.
    EXPECT_HR(CLASS_E_CLASSNOTAVAILABLE,
              platform_dinput::factory::CreateUninitialised(CLSID_DirectInputDevice,
                                                            IID_IDirectInputDevice7A, &other));
    EXPECT_EQ(other, nullptr);
    EXPECT_HR(E_NOINTERFACE, platform_dinput::factory::CreateUninitialised(
                                 CLSID_DirectInput, IID_IDirectInputDevice7A, &other));
}

}  // namespace
