// DirectInput's W interfaces, on both builds: the object and its devices made and asked for
// through the W interface IDs, one object behind both kinds of interface, and the system mouse
// and keyboard described in wide characters as the A interfaces describe them.
#include <windows.h>
#include <dinput.h>

#include "support/conformance.h"
#include "support/hresult.h"
#include "support/last_release.h"

#include <string>
#include <vector>

namespace {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// The A name widened: the system devices' names are ASCII.
std::wstring Widened(const char* text) { return std::wstring(text, text + strlen(text)); }

// Holds one enumerated device from either interface. The names are kept wide so that A and W
// results compare directly, and everything is copied because the record passed to a callback need
// not outlive the enumeration.
struct Listed {
    GUID instance;
    DWORD type;
    std::wstring name, product;
    // The dwSize the interface reported. It differs between A and W records, so it is checked
    // against the W structure and not against the A result.
    DWORD size;
};

// The context must be a vector of Listed. Entries are appended in enumeration order, which the
// tests rely on when they compare by index.
BOOL CALLBACK CollectA(LPCDIDEVICEINSTANCEA instance, LPVOID context)
{
    static_cast<std::vector<Listed>*>(context)->push_back(
        {instance->guidInstance, instance->dwDevType, Widened(instance->tszInstanceName),
         Widened(instance->tszProductName), instance->dwSize});
    return DIENUM_CONTINUE;
}

// The names are already wide character arrays here, so they convert to std::wstring without
// Widened.
BOOL CALLBACK CollectW(LPCDIDEVICEINSTANCEW instance, LPVOID context)
{
    static_cast<std::vector<Listed>*>(context)->push_back(
        {instance->guidInstance, instance->dwDevType, instance->tszInstanceName,
         instance->tszProductName, instance->dwSize});
    return DIENUM_CONTINUE;
}

// Counts before it stops, so the total tells the cases apart: 0 means it was never called, 1 that
// the stop was obeyed, and 2 or more that it was ignored.
BOOL CALLBACK StopAtFirst(LPCDIDEVICEINSTANCEW, LPVOID context)
{
    ++*static_cast<int*>(context);
    return DIENUM_STOP;
}

// The type is the object's dwType, which also serves as its identifier when GetObjectInfo is asked
// with DIPH_BYID.
struct ObjectName {
    DWORD type;
    std::wstring name;
};

BOOL CALLBACK ObjectsA(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context)
{
    static_cast<std::vector<ObjectName>*>(context)->push_back(
        {object->dwType, Widened(object->tszName)});
    return DIENUM_CONTINUE;
}

BOOL CALLBACK ObjectsW(LPCDIDEVICEOBJECTINSTANCEW object, LPVOID context)
{
    static_cast<std::vector<ObjectName>*>(context)->push_back({object->dwType, object->tszName});
    return DIENUM_CONTINUE;
}

class DirectInputWide : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_HR(DI_OK, DirectInputCreateEx(Instance(), DIRECTINPUT_VERSION, IID_IDirectInput7W,
                                             reinterpret_cast<LPVOID*>(&wide), nullptr));
        ASSERT_NE(wide, nullptr);
    }
    // The tests release every extra interface first, A or W, because they all share the count that
    // must end here.
    void TearDown() override { ExpectLastRelease(wide, "the DirectInput object"); }

    LPDIRECTINPUT7W wide = nullptr;
};

TEST(DirectInputCreateExWide, MakesEachWInterface)
{
    const struct {
        const char* name;
        const GUID& iid;
    } ids[] = {{"IID_IDirectInputW", IID_IDirectInputW},
               {"IID_IDirectInput2W", IID_IDirectInput2W},
               {"IID_IDirectInput7W", IID_IDirectInput7W}};
    for (const auto& id : ids) {
        SCOPED_TRACE(id.name);
        // One pointer type serves all three IDs, because the later interfaces extend IDirectInputW
        // and keep EnumDevices in the same vtable slot.
        LPDIRECTINPUTW made = nullptr;
        ASSERT_HR(DI_OK, DirectInputCreateEx(Instance(), DIRECTINPUT_VERSION, id.iid,
                                             reinterpret_cast<LPVOID*>(&made), nullptr));
        int seen = 0;
        // Type 0 asks for every device. The system mouse and keyboard make at least two, so a
        // single call shows that DIENUM_STOP was obeyed.
        EXPECT_HR(DI_OK, made->EnumDevices(0, StopAtFirst, &seen, DIEDFL_ATTACHEDONLY));
        EXPECT_EQ(seen, 1) << "its EnumDevices is the W one, and stops when told";
        ExpectLastRelease(made, "the DirectInput object");
    }
}

// The A and W interfaces are faces of one object: each is reached from the other, and one
// count covers them all.
TEST_F(DirectInputWide, TheAAndWInterfacesAreOneObject)
{
    LPDIRECTINPUT7A narrow = nullptr;
    ASSERT_HR(DI_OK, wide->QueryInterface(IID_IDirectInput7A, reinterpret_cast<void**>(&narrow)));
    EXPECT_NE(static_cast<void*>(narrow), static_cast<void*>(wide)) << "another vtable";
    // The fixture's reference is the first, narrow the second and this the third. A separate count
    // for the A interface would give a smaller number.
    EXPECT_EQ(narrow->AddRef(), 3u);
    narrow->Release();
    LPDIRECTINPUT2W back = nullptr;
    ASSERT_HR(DI_OK, narrow->QueryInterface(IID_IDirectInput2W, reinterpret_cast<void**>(&back)));
    // Fetching back through narrow raised the count from 2 to 3, so this release leaves 2 and the
    // next leaves the fixture's 1.
    EXPECT_EQ(back->Release(), 2u);
    EXPECT_EQ(narrow->Release(), 1u);
}

TEST_F(DirectInputWide, EnumDevicesDescribesWhatTheAInterfaceDoesInWideCharacters)
{
    LPDIRECTINPUT7A narrow = nullptr;
    ASSERT_HR(DI_OK, wide->QueryInterface(IID_IDirectInput7A, reinterpret_cast<void**>(&narrow)));
    std::vector<Listed> a, w;
    ASSERT_HR(DI_OK, narrow->EnumDevices(0, CollectA, &a, DIEDFL_ATTACHEDONLY));
    ASSERT_HR(DI_OK, wide->EnumDevices(0, CollectW, &w, DIEDFL_ATTACHEDONLY));
    narrow->Release();
    ASSERT_GE(w.size(), 2u) << "the mouse and the keyboard at least";
    // The loop below indexes both lists with one counter, so unequal lengths must end the test
    // here.
    ASSERT_EQ(w.size(), a.size());
    bool mouse = false, keyboard = false;
    for (size_t i = 0; i < w.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(IsEqualGUID(w[i].instance, a[i].instance));
        EXPECT_EQ(w[i].type, a[i].type);
        // Other devices need only have a name. The exact comparison is kept for the mouse and
        // keyboard, because Widened converts byte by byte and is right only for ASCII.
        EXPECT_FALSE(w[i].name.empty());
        // The W record is larger than the A one, 1100 bytes against 580, so an A size passed
        // through unchanged would be caught.
        EXPECT_EQ(w[i].size, static_cast<DWORD>(sizeof(DIDEVICEINSTANCEW)));
        if (IsEqualGUID(w[i].instance, GUID_SysMouse)) {
            mouse = true;
            EXPECT_EQ(w[i].name, a[i].name);
            EXPECT_EQ(w[i].product, a[i].product);
        }
        if (IsEqualGUID(w[i].instance, GUID_SysKeyboard)) {
            keyboard = true;
            EXPECT_EQ(w[i].name, a[i].name);
            EXPECT_EQ(w[i].product, a[i].product);
        }
    }
    EXPECT_TRUE(mouse);
    EXPECT_TRUE(keyboard);
    EXPECT_HR(DIERR_INVALIDPARAM, wide->EnumDevices(0, nullptr, nullptr, 0));
}

TEST_F(DirectInputWide, FindDeviceTakesAWideName)
{
    LPDIRECTINPUT7A narrow = nullptr;
    ASSERT_HR(DI_OK, wide->QueryInterface(IID_IDirectInput7A, reinterpret_cast<void**>(&narrow)));
    std::vector<Listed> a;
    ASSERT_HR(DI_OK, narrow->EnumDevices(0, CollectA, &a, DIEDFL_ATTACHEDONLY));
    narrow->Release();
    GUID found{};
    KNOWN_DIFFERENCE_WINE("IDirectInput2::FindDevice method (dinput.h)",
                          "Wine's FindDevice answers DI_OK for any name and fills in nothing")
    {
        // The name to search for comes from the A enumeration and not from a literal, so the test
        // holds whatever the system calls its keyboard.
        for (const Listed& device : a) {
            if (!IsEqualGUID(device.instance, GUID_SysKeyboard)) continue;
            // Cleared before the call, so that a matching GUID can only have come from FindDevice.
            found = GUID{};
            EXPECT_HR(DI_OK, wide->FindDevice(GUID_SysKeyboard, device.product.c_str(), &found));
            EXPECT_TRUE(IsEqualGUID(found, device.instance));
        }
        EXPECT_HR(DIERR_DEVICENOTREG,
                  wide->FindDevice(GUID_SysKeyboard, L"No such device", &found));
    }
}

// A device made through the W interface is a W device, reached from and leading to its A
// interfaces, and describes itself and its objects in wide characters as the A ones do.
TEST_F(DirectInputWide, ADeviceThroughTheWInterfaceIsAWDevice)
{
    const struct {
        const char* what;
        const GUID& instance;
        LPCDIDATAFORMAT format;
    } devices[] = {{"the keyboard", GUID_SysKeyboard, &c_dfDIKeyboard},
                   {"the mouse", GUID_SysMouse, &c_dfDIMouse}};
    for (const auto& d : devices) {
        SCOPED_TRACE(d.what);
        LPDIRECTINPUTDEVICEW device = nullptr;
        ASSERT_HR(DI_OK, wide->CreateDevice(d.instance, &device, nullptr));
        LPDIRECTINPUTDEVICE7A narrow = nullptr;
        ASSERT_HR(DI_OK, device->QueryInterface(IID_IDirectInputDevice7A,
                                                reinterpret_cast<void**>(&narrow)));
        // CreateDevice gave the first reference and QueryInterface the second, so AddRef reports
        // 3. The release after it returns to 2, and wide7 then makes 3 again.
        EXPECT_EQ(narrow->AddRef(), 3u) << "one count for both";
        narrow->Release();
        LPDIRECTINPUTDEVICE7W wide7 = nullptr;
        ASSERT_HR(DI_OK, narrow->QueryInterface(IID_IDirectInputDevice7W,
                                                reinterpret_cast<void**>(&wide7)));
        EXPECT_HR(DI_OK, wide7->SetDataFormat(d.format));

        DIDEVICEINSTANCEA infoA{};
        // The caller states the size of its record in dwSize before the call. That size tells the
        // device which version of the structure it may fill.
        infoA.dwSize = sizeof infoA;
        ASSERT_HR(DI_OK, narrow->GetDeviceInfo(&infoA));
        DIDEVICEINSTANCEW infoW{};
        infoW.dwSize = sizeof infoW;
        ASSERT_HR(DI_OK, wide7->GetDeviceInfo(&infoW));
        EXPECT_TRUE(IsEqualGUID(infoW.guidInstance, d.instance));
        EXPECT_EQ(infoW.dwDevType, infoA.dwDevType);
        EXPECT_EQ(std::wstring(infoW.tszInstanceName), Widened(infoA.tszInstanceName));
        EXPECT_EQ(std::wstring(infoW.tszProductName), Widened(infoA.tszProductName));
        // The DirectX 3 record ends after the product name. The cast is needed because the
        // parameter is typed as the full record, and dwSize keeps the device from writing past the
        // shorter one.
        DIDEVICEINSTANCE_DX3W shortInfo{};
        shortInfo.dwSize = sizeof shortInfo;
        EXPECT_HR(DI_OK, wide7->GetDeviceInfo(reinterpret_cast<LPDIDEVICEINSTANCEW>(&shortInfo)));
        EXPECT_EQ(std::wstring(shortInfo.tszInstanceName), std::wstring(infoW.tszInstanceName));
        // 580 bytes is neither the full W record of 1100 nor the short one of 1080, so the call
        // must refuse it.
        infoW.dwSize = sizeof(DIDEVICEINSTANCEA);
        EXPECT_HR(DIERR_INVALIDPARAM, wide7->GetDeviceInfo(&infoW)) << "the A record's size";

        std::vector<ObjectName> objectsA, objectsW;
        ASSERT_HR(DI_OK, narrow->EnumObjects(ObjectsA, &objectsA, DIDFT_ALL));
        ASSERT_HR(DI_OK, wide7->EnumObjects(ObjectsW, &objectsW, DIDFT_ALL));
        ASSERT_EQ(objectsW.size(), objectsA.size());
        // The first object is used again below, so an empty list must stop the test.
        ASSERT_FALSE(objectsW.empty());
        for (size_t i = 0; i < objectsW.size(); ++i) {
            EXPECT_EQ(objectsW[i].type, objectsA[i].type) << i;
            EXPECT_EQ(objectsW[i].name, objectsA[i].name) << i;
        }
        DIDEVICEOBJECTINSTANCEW object{};
        object.dwSize = sizeof object;
        // Looks the first object up by the dwType that enumeration reported, so the identifier and
        // the name must agree between the two calls.
        ASSERT_HR(DI_OK, wide7->GetObjectInfo(&object, objectsW[0].type, DIPH_BYID));
        EXPECT_EQ(std::wstring(object.tszName), objectsW[0].name);

        // Three references are held at this point. These two releases leave the one from
        // CreateDevice for the last-release check.
        wide7->Release();
        narrow->Release();
        ExpectLastRelease(device, "the device");
    }
}

TEST_F(DirectInputWide, CreateDeviceExGivesTheInterfaceAskedFor)
{
    const struct {
        const char* name;
        const GUID& iid;
    } ids[] = {{"IID_IDirectInputDeviceW", IID_IDirectInputDeviceW},
               {"IID_IDirectInputDevice2W", IID_IDirectInputDevice2W},
               {"IID_IDirectInputDevice7W", IID_IDirectInputDevice7W},
               {"IID_IDirectInputDevice7A", IID_IDirectInputDevice7A}};
    for (const auto& id : ids) {
        SCOPED_TRACE(id.name);
        // Every interface in the table derives from IUnknown, so this type is enough for
        // QueryInterface and Release.
        IUnknown* device = nullptr;
        ASSERT_HR(DI_OK, wide->CreateDeviceEx(GUID_SysMouse, id.iid,
                                              reinterpret_cast<LPVOID*>(&device), nullptr));
        IUnknown* same = nullptr;
        ASSERT_HR(DI_OK, device->QueryInterface(id.iid, reinterpret_cast<void**>(&same)));
        // Each interface has its own address, and asking again for the same ID must give the same
        // pointer. Had CreateDeviceEx returned another of the device's interfaces, the two would
        // differ.
        EXPECT_EQ(same, device) << "the interface asked for";
        same->Release();
        ExpectLastRelease(device, "the device");
    }
}

}  // namespace
