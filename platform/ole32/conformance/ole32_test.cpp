// COM as games use it: the apartment of a thread and CoCreateInstance's answers for the classes
// of DirectDraw, DirectSound and DirectInput, for a class nobody serves, outside an apartment,
// with an outer object, an interface the class lacks and no place for the object.
#undef DIRECTINPUT_VERSION
// Has to come before dinput.h, which reads this number to choose the interfaces it declares. Calls
// below that want the older version therefore pass 0x0700 as a literal.
#define DIRECTINPUT_VERSION 0x0800  // DirectInput 8's class and interfaces beside the older ones
#include <windows.h>
#include <mmsystem.h>
#include <objbase.h>
#include <ddraw.h>
#include <dinput.h>
#include <dmusici.h>
#include <dplay.h>
#include <dplobby.h>
#include <dsound.h>

#include "support/conformance.h"
#include "support/hresult.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// {12345678-1234-1234-1234-123456789ABC}: a class no one registers.
const GUID kNoSuchClass = {
    0x12345678, 0x1234, 0x1234, {0x12, 0x34, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc}};

// The count runs 1, 2, 3 through the three calls that succeed, and S_FALSE is one of those
// successes. The refused call adds nothing, so three CoUninitialize calls, not four, bring it back
// to zero.
TEST(Apartment, FirstCallOpensItLaterOnesCountAndAnotherModelIsRefused)
{
    EXPECT_HR(S_OK, CoInitialize(nullptr));
    EXPECT_HR(S_FALSE, CoInitialize(nullptr));
    // Asks for the model CoInitialize itself chooses, so it counts as a repeat and not as a change
    // of model.
    EXPECT_HR(S_FALSE, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    EXPECT_HR(RPC_E_CHANGED_MODE, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    CoUninitialize();
    CoUninitialize();
    CoUninitialize();
    // The other model is asked for on purpose: had one count been left open, the answer would be
    // RPC_E_CHANGED_MODE, not S_OK.
    EXPECT_HR(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED)) << "closed by three calls";
    CoUninitialize();
}

// Keeps the main thread's apartment open for the whole life of a second thread, and shows that the
// second thread neither gains from it nor is bound by its model.
TEST(Apartment, EachThreadHasItsOwn)
{
    ASSERT_HR(S_OK, CoInitialize(nullptr));
    // Both start as failures that neither check expects, so a result the thread never wrote cannot
    // pass.
    HRESULT other = E_FAIL, created = E_FAIL;
    std::thread thread([&] {
        IUnknown* object = nullptr;
        // Comes before this thread's own CoInitializeEx: the open apartment of the main thread
        // must not let it through.
        created = CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&object));
        if (object) object->Release();
        // Takes the model the main thread did not choose. A shared apartment would answer
        // RPC_E_CHANGED_MODE.
        other = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(other)) CoUninitialize();
    });
    // The results are locals captured by reference, so they are read only once the thread has
    // ended.
    thread.join();
    EXPECT_HR(S_OK, other) << "the main thread's apartment is not this thread's";
    EXPECT_HR(CO_E_NOTINITIALIZED, created);
    CoUninitialize();
}

// Gives each test one open apartment on its thread. A test that closes it has to open it again
// before it ends, so that TearDown has a call to balance.
class CreateInstance : public ::testing::Test {
protected:
    // The assertion is fatal, so when the apartment does not open, or one was left open by an
    // earlier test and the answer is S_FALSE, the test body does not run.
    void SetUp() override { ASSERT_HR(S_OK, CoInitialize(nullptr)); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(CreateInstance, OutsideAnApartmentIsRefusedAndLeavesNoObject)
{
    // Takes the fixture's count from one to zero, which is the state under test.
    CoUninitialize();
    // The pointer starts as its own address, a value that is surely not null, so the null check
    // afterwards proves that the failing call cleared it. The other refusal tests do the same.
    void* object = &object;
    EXPECT_HR(CO_E_NOTINITIALIZED,
              CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectSound,
                               &object));
    EXPECT_EQ(object, nullptr);
    // Restores the apartment that TearDown will close.
    ASSERT_HR(S_OK, CoInitialize(nullptr));
}

TEST_F(CreateInstance, AClassNobodyServesIsNotRegistered)
{
    void* object = &object;
    // CLSCTX_ALL admits every kind of server, so the refusal cannot come from too narrow a
    // context.
    EXPECT_HR(REGDB_E_CLASSNOTREG,
              CoCreateInstance(kNoSuchClass, nullptr, CLSCTX_ALL, IID_IUnknown, &object));
    EXPECT_EQ(object, nullptr);
}

// One row for each class, read by the table-driven tests. The last two fields matter only to the
// test that asks for an interface the class lacks.
struct ServedClass {
    const char* name;
    const CLSID* clsid;
    const IID* iid;
    const IID* foreign;  // an interface the class does not have
    // Wine's DirectDraw class factory writes through a null pointer when asked for an
    // interface the object lacks: the row runs on Linux only.
    bool foreignCrashesWine;
};
// Four tests walk this table, so a new row is checked for its interface, an outer object, a
// foreign interface and a missing place. CLSID_DirectInputDevice is left out because it cannot be
// created this way and has a test of its own.
const ServedClass kServed[] = {
    {"DirectDraw", &CLSID_DirectDraw, &IID_IDirectDraw, &IID_IDirectInputA, true},
    {"DirectDraw7", &CLSID_DirectDraw7, &IID_IDirectDraw7, &IID_IDirectSound, true},
    {"DirectDrawClipper", &CLSID_DirectDrawClipper, &IID_IDirectDrawClipper, &IID_IDirectDraw,
     false},
    {"DirectSound", &CLSID_DirectSound, &IID_IDirectSound, &IID_IDirectDraw7, false},
    {"DirectSound8", &CLSID_DirectSound8, &IID_IDirectSound8, &IID_IDirectDraw7, false},
    {"DirectInput", &CLSID_DirectInput, &IID_IDirectInputA, &IID_IDirectSound, false},
    {"DirectInput8", &CLSID_DirectInput8, &IID_IDirectInput8A, &IID_IDirectInputA, false},
};

// DirectMusic and DirectPlay are declared for the games that use them, but not served: their
// classes answer as on a Windows without them.
TEST_F(CreateInstance, DirectMusicAndDirectPlayAreNotRegistered)
{
    // The loop reads only the name, class and interface, so the foreign interface stays null here.
    const ServedClass absent[] = {
        {"DirectMusicPerformance", &CLSID_DirectMusicPerformance, &IID_IDirectMusicPerformance,
         nullptr, false},
        {"DirectMusicLoader", &CLSID_DirectMusicLoader, &IID_IDirectMusicLoader, nullptr, false},
        {"DirectMusicSegment", &CLSID_DirectMusicSegment, &IID_IDirectMusicSegment, nullptr, false},
        {"DirectMusic", &CLSID_DirectMusic, &IID_IDirectMusic, nullptr, false},
        {"DirectPlay", &CLSID_DirectPlay, &IID_IDirectPlay4A, nullptr, false},
        {"DirectPlayLobby", &CLSID_DirectPlayLobby, &IID_IDirectPlayLobby3A, nullptr, false},
    };
    for (const ServedClass& entry : absent) {
        // Every COM interface begins with IUnknown's methods, so Release can be called through
        // this type whichever interface the row asks for.
        IUnknown* object = nullptr;
        HRESULT hr = CoCreateInstance(*entry.clsid, nullptr, CLSCTX_INPROC_SERVER, *entry.iid,
                                      reinterpret_cast<void**>(&object));
        KNOWN_DIFFERENCE_WINE("CoCreateInstance function (combaseapi.h)",
                              "Wine registers its own DirectMusic and DirectPlay; a Windows "
                              "without them answers REGDB_E_CLASSNOTREG")
        {
            EXPECT_HR(REGDB_E_CLASSNOTREG, hr) << entry.name;
        }
        // Stands outside the known difference, so it holds whether or not the class is served:
        // either there is an object to release, or the call must have failed.
        if (object)
            object->Release();
        else
            EXPECT_TRUE(FAILED(hr)) << entry.name << ": success without an object";
    }
}

// A live object of the same class plays the outer one. IID_IUnknown is asked for because COM
// allows aggregation only with that interface, which leaves the outer object as the sole ground
// for refusal.
TEST_F(CreateInstance, AnOuterObjectIsRefused)
{
    for (const ServedClass& served : kServed) {
        IUnknown* outer = nullptr;
        ASSERT_HR(S_OK, CoCreateInstance(*served.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                         reinterpret_cast<void**>(&outer)))
            << served.name;
        void* object = &object;
        EXPECT_HR(
            CLASS_E_NOAGGREGATION,
            CoCreateInstance(*served.clsid, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object))
            << served.name;
        EXPECT_EQ(object, nullptr) << served.name;
        // Zero here also shows that the refused call kept no reference to the outer object.
        EXPECT_EQ(outer->Release(), 0u) << served.name;
    }
}

// Each interface may keep a count of its own (Wine's DirectDraw and DirectSound do): only the
// last release of all is known to end at zero.
TEST_F(CreateInstance, ServedClassesGiveTheirInterfaceAndIUnknown)
{
    for (const ServedClass& served : kServed) {
        IUnknown* object = nullptr;
        ASSERT_HR(S_OK, CoCreateInstance(*served.clsid, nullptr, CLSCTX_INPROC_SERVER, *served.iid,
                                         reinterpret_cast<void**>(&object)))
            << served.name;
        ASSERT_NE(object, nullptr) << served.name;
        IUnknown* unknown = nullptr;
        // A successful QueryInterface adds a reference, so two releases follow, and only the
        // second is checked for zero.
        ASSERT_HR(S_OK, object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)))
            << served.name;
        unknown->Release();
        EXPECT_EQ(object->Release(), 0u) << served.name;
    }
}

TEST_F(CreateInstance, AnInterfaceTheClassLacksIsRefusedAndLeavesNoObject)
{
    for (const ServedClass& served : kServed) {
        // Skips the first two DirectDraw rows on the Windows build. The Linux build runs all
        // seven.
        if (conformance::kWindowsBuild && served.foreignCrashesWine) continue;
        void* object = &object;
        EXPECT_HR(E_NOINTERFACE, CoCreateInstance(*served.clsid, nullptr, CLSCTX_INPROC_SERVER,
                                                  *served.foreign, &object))
            << served.name;
        EXPECT_EQ(object, nullptr) << served.name;
    }
}

TEST_F(CreateInstance, WithoutAPlaceForTheObjectIsAPointerFault)
{
    // The class and interface are good in each row, so only the null place can be at fault.
    for (const ServedClass& served : kServed) {
        EXPECT_HR(E_POINTER, CoCreateInstance(*served.clsid, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IUnknown, nullptr))
            << served.name;
    }
    // The unknown class would answer REGDB_E_CLASSNOTREG if it were looked up first. E_POINTER
    // shows that the place is checked before the class.
    EXPECT_HR(E_POINTER,
              CoCreateInstance(kNoSuchClass, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr));
}

TEST_F(CreateInstance, ADirectInputDeviceIsMadeOnlyThroughCreateDevice)
{
    void* object = &object;
    // Not REGDB_E_CLASSNOTREG: the class is in the platform's table, and the refusal comes from
    // the DirectInput factory it leads to.
    EXPECT_HR(CLASS_E_CLASSNOTAVAILABLE,
              CoCreateInstance(CLSID_DirectInputDevice, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDirectInputDeviceA, &object));
    EXPECT_EQ(object, nullptr);
}

// The same two calls are made before and after Initialize, so the change in their answers can only
// come from it.
TEST_F(CreateInstance, AnUninitialisedDirectDrawAnswersNotInitialisedUntilInitialize)
{
    IDirectDraw7* draw = nullptr;
    ASSERT_HR(S_OK, CoCreateInstance(CLSID_DirectDraw7, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDirectDraw7, reinterpret_cast<void**>(&draw)));
    DDCAPS caps{};
    // DirectDraw checks the structure's size field, so it is set first. Otherwise a failure could
    // be about the structure and not the object's state.
    caps.dwSize = sizeof(caps);
    HRESULT capsResult = draw->GetCaps(&caps, nullptr);
    HRESULT levelResult = draw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    KNOWN_DIFFERENCE_WINE("IDirectDraw7::Initialize method (ddraw.h)",
                          "Wine's object from CoCreateInstance works before Initialize; the "
                          "methods are documented to answer DDERR_NOTINITIALIZED until it")
    {
        EXPECT_HR(DDERR_NOTINITIALIZED, capsResult);
        EXPECT_HR(DDERR_NOTINITIALIZED, levelResult);
    }
    ASSERT_HR(DD_OK, draw->Initialize(nullptr));
    // A second Initialize is refused but does no harm: the calls after it still succeed.
    EXPECT_HR(DDERR_ALREADYINITIALIZED, draw->Initialize(nullptr));
    EXPECT_HR(DD_OK, draw->GetCaps(&caps, nullptr));
    EXPECT_HR(DD_OK, draw->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
    EXPECT_EQ(draw->Release(), 0u);
}

TEST_F(CreateInstance, AnUninitialisedDirectSoundAnswersUninitialisedUntilInitialize)
{
    IDirectSound* sound = nullptr;
    ASSERT_HR(S_OK, CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDirectSound, reinterpret_cast<void**>(&sound)));
    DSCAPS caps{};
    // Set for the same reason as in DDCAPS: the size must be right for the object's state to
    // decide the answer.
    caps.dwSize = sizeof(caps);
    EXPECT_HR(DSERR_UNINITIALIZED, sound->GetCaps(&caps));
    ASSERT_HR(DS_OK, sound->Initialize(nullptr));
    EXPECT_HR(DS_OK, sound->GetCaps(&caps));
    EXPECT_EQ(sound->Release(), 0u);
}

TEST_F(CreateInstance, AnUninitialisedDirectSound8AnswersUninitialisedUntilInitialize)
{
    IDirectSound8* sound = nullptr;
    ASSERT_HR(S_OK, CoCreateInstance(CLSID_DirectSound8, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDirectSound8, reinterpret_cast<void**>(&sound)));
    DWORD certified = 7;
    // VerifyCertification is a method IDirectSound8 adds to IDirectSound, so this test reaches the
    // part the older interface lacks.
    EXPECT_HR(DSERR_UNINITIALIZED, sound->VerifyCertification(&certified));
    ASSERT_HR(DS_OK, sound->Initialize(nullptr));
    EXPECT_HR(DS_OK, sound->VerifyCertification(&certified));
    EXPECT_EQ(sound->Release(), 0u);
}

TEST_F(CreateInstance, AnUninitialisedDirectInput8AnswersNotInitialisedUntilInitialize)
{
    IDirectInput8A* input = nullptr;
    ASSERT_HR(S_OK, CoCreateInstance(CLSID_DirectInput8, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDirectInput8A, reinterpret_cast<void**>(&input)));
    IDirectInputDevice8A* device = nullptr;
    EXPECT_HR(DIERR_NOTINITIALIZED, input->CreateDevice(GUID_SysKeyboard, &device, nullptr));
    EXPECT_EQ(device, nullptr);
    // DirectInput 8 refuses the older version number. The object stays uninitialised, and the next
    // call with 0x0800 can still succeed.
    EXPECT_HR(DIERR_BETADIRECTINPUTVERSION, input->Initialize(GetModuleHandleA(nullptr), 0x0700));
    ASSERT_HR(DI_OK, input->Initialize(GetModuleHandleA(nullptr), 0x0800));
    ASSERT_HR(DI_OK, input->CreateDevice(GUID_SysKeyboard, &device, nullptr));
    // Released before its maker, so any reference the device holds on the input object is gone
    // when the last count is checked.
    device->Release();
    EXPECT_EQ(input->Release(), 0u);
}

TEST_F(CreateInstance, AnUninitialisedDirectInputAnswersNotInitialisedUntilInitialize)
{
    IDirectInputA* input = nullptr;
    ASSERT_HR(S_OK, CoCreateInstance(CLSID_DirectInput, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDirectInputA, reinterpret_cast<void**>(&input)));
    IDirectInputDeviceA* device = nullptr;
    EXPECT_HR(DIERR_NOTINITIALIZED, input->CreateDevice(GUID_SysKeyboard, &device, nullptr));
    EXPECT_EQ(device, nullptr);
    // The version DirectInput 8 refuses in the test above is the right one for this older class.
    ASSERT_HR(DI_OK, input->Initialize(GetModuleHandleA(nullptr), 0x0700));
    ASSERT_HR(DI_OK, input->CreateDevice(GUID_SysKeyboard, &device, nullptr));
    device->Release();
    EXPECT_EQ(input->Release(), 0u);
}

}  // namespace
