// DirectSound 8 through its public interface, on both builds: DirectSoundCreate8's arguments,
// which objects answer IDirectSound8 and IDirectSoundBuffer8, VerifyCertification, the buffer's
// effect calls on a buffer without effects, and the 3D interfaces a buffer does not have.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "dsound_conformance.h"
#include "support/conformance.h"

#include <string>

namespace {

// Checks DirectSound 8 by comparing the result codes, pointers and reference counts that its calls
// give back. Tests on the fixture get an open object from SetUp, take buffers from MakeBuffer and
// leave both to TearDown, which expects to drop the last reference, so a test must first give back
// the references it took itself. Tests outside the fixture open and release their own objects. Out
// pointers are often seeded with a non-null value, so that a null afterwards shows the call
// cleared them.
const GUID kOtherDevice = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST(DirectSoundCreate8, ChecksItsArguments)
{
    EXPECT_HR(DSERR_INVALIDPARAM, DirectSoundCreate8(nullptr, nullptr, nullptr));
    // The pointer holds its own address, a handy non-null value. Started at null, it would pass
    // the check below even if the call never touched it.
    LPDIRECTSOUND8 sound = reinterpret_cast<LPDIRECTSOUND8>(&sound);
    IUnknown* outer = reinterpret_cast<IUnknown*>(&outer);
    // Aggregation is an invalid parameter here, where DirectSoundCreate names it.
    EXPECT_HR(DSERR_INVALIDPARAM, DirectSoundCreate8(nullptr, &sound, outer));
    EXPECT_EQ(sound, nullptr) << "cleared on failure";
    // The failed call above has just cleared the pointer, so it is seeded again; otherwise the
    // next null check would prove nothing.
    sound = reinterpret_cast<LPDIRECTSOUND8>(&sound);
    EXPECT_HR(DSERR_INVALIDPARAM, DirectSoundCreate8(&kOtherDevice, &sound, nullptr));
    EXPECT_EQ(sound, nullptr);
    // No GUID and the two default GUIDs must each open a device. The loop releases each object
    // before the next call overwrites `sound`.
    const GUID* defaults[] = {nullptr, &DSDEVID_DefaultPlayback, &DSDEVID_DefaultVoicePlayback};
    for (const GUID* device : defaults) {
        SCOPED_TRACE(device ? "a default device's GUID" : "no GUID");
        ASSERT_HR(DS_OK, DirectSoundCreate8(device, &sound, nullptr));
        ExpectLastRelease(sound, "the DirectSound 8 object");
    }
}

// The interface IDs as Windows documents them: a game may spell them out itself.
TEST(DirectSound8Values, InterfaceIdsAreWindowsOwn)
{
    // The expected IDs are spelled out as numbers rather than taken from the headers, so a wrong
    // constant in the headers or the library shows up here.
    const struct {
        const char* name;
        const GUID& iid;
        GUID expected;
    } ids[] = {
        {"IID_IDirectSound8",
         IID_IDirectSound8,
         {0xc50a7e93, 0xf395, 0x4834, {0x9e, 0xf6, 0x7f, 0xa9, 0x9d, 0xe5, 0x09, 0x66}}},
        {"IID_IDirectSoundBuffer8",
         IID_IDirectSoundBuffer8,
         {0x6825a449, 0x7524, 0x4d82, {0x92, 0x0f, 0x50, 0xe3, 0x6a, 0xb3, 0xab, 0x1e}}},
        {"IID_IDirectSound3DBuffer",
         IID_IDirectSound3DBuffer,
         {0x279afa86, 0x4981, 0x11ce, {0xa5, 0x21, 0x00, 0x20, 0xaf, 0x0b, 0xe5, 0x60}}},
        {"IID_IDirectSound3DListener",
         IID_IDirectSound3DListener,
         {0x279afa84, 0x4981, 0x11ce, {0xa5, 0x21, 0x00, 0x20, 0xaf, 0x0b, 0xe5, 0x60}}},
    };
    for (const auto& id : ids) EXPECT_TRUE(IsEqualGUID(id.iid, id.expected)) << id.name;
}

// An object that DirectSoundCreate8 made, with the buffers a test makes from it.
class DirectSound8 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_HR(DS_OK, DirectSoundCreate8(nullptr, &sound, nullptr));
        ASSERT_NE(sound, nullptr);
    }
    // Buffers go before the object that made them. Each release must be the last one, so a
    // reference left behind by a test is reported here rather than passing unnoticed.
    void TearDown() override
    {
        for (IUnknown* buffer : buffers) ExpectLastRelease(buffer, "a sound buffer");
        ExpectLastRelease(sound, "the DirectSound 8 object");
    }
    // Makes a 16-bit, 22050 Hz buffer of 4096 bytes: in mono that is 2048 samples, about 93 ms.
    // The fixture owns the result, so a test must not drop this reference itself. It returns null
    // when creation fails, because a fatal assertion cannot be used in a function that returns a
    // value; callers therefore assert on the pointer before using it.
    LPDIRECTSOUNDBUFFER MakeBuffer(DWORD flags, WORD channels = 1)
    {
        WAVEFORMATEX format = Pcm(channels, 22050, 16);
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = flags;
        desc.dwBufferBytes = 4096;
        desc.lpwfxFormat = &format;
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        EXPECT_HR(DS_OK, sound->CreateSoundBuffer(&desc, &buffer, nullptr));
        if (buffer) buffers.push_back(buffer);
        return buffer;
    }
    LPDIRECTSOUND8 sound = nullptr;
    // Held as IUnknown because the fixture only needs to release them.
    std::vector<IUnknown*> buffers;
};

TEST_F(DirectSound8, IsAlsoTheOlderInterfaceAndCountsAsOneObject)
{
    LPDIRECTSOUND older = nullptr;
    ASSERT_HR(DS_OK, sound->QueryInterface(IID_IDirectSound, reinterpret_cast<void**>(&older)));
    // SetUp's creation counts one, the query above a second and this AddRef a third. A separate
    // count for each interface would give 2 here.
    EXPECT_EQ(older->AddRef(), 3u) << "one count for both interfaces";
    older->Release();
    LPDIRECTSOUND8 again = nullptr;
    // The way back must lead to the same pointer that creation gave. This query takes the count
    // from 2 to 3, and the release of `again` returns it to 2.
    ASSERT_HR(DS_OK, older->QueryInterface(IID_IDirectSound8, reinterpret_cast<void**>(&again)));
    EXPECT_EQ(again, sound);
    again->Release();
    // One reference is left, the fixture's own. The object must still work through `sound` after
    // the older interface has been given back, which the calls below rely on.
    EXPECT_EQ(older->Release(), 1u);
    EXPECT_HR(DS_OK, sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY));
    DSCAPS caps = {};
    caps.dwSize = sizeof caps;
    EXPECT_HR(DS_OK, sound->GetCaps(&caps)) << "the older interface's calls work through it";
}

TEST_F(DirectSound8, VerifyCertificationAnswersOneOfTheTwoValues)
{
    // Starts at a value that is neither answer, so a call that succeeds without writing fails the
    // check.
    DWORD certified = 0xDEADBEEF;
    ASSERT_HR(DS_OK, sound->VerifyCertification(&certified));
    EXPECT_TRUE(certified == DS_CERTIFIED || certified == DS_UNCERTIFIED) << certified;
    // Wine writes through a null pointer; the platform refuses it.
    if (!conformance::kWindowsBuild) {
        EXPECT_HR(DSERR_INVALIDPARAM, sound->VerifyCertification(nullptr));
    }
    EXPECT_EQ(DS_CERTIFIED, 0);
    EXPECT_EQ(DS_UNCERTIFIED, 1);
}

// The object DirectSoundCreate makes is of the older DirectSound and answers no IDirectSound8;
// its secondary buffers are IDirectSoundBuffer8 all the same.
TEST(DirectSoundCreate8, AnObjectOfDirectSoundCreateIsNoDirectSound8)
{
    LPDIRECTSOUND sound = nullptr;
    ASSERT_HR(DS_OK, DirectSoundCreate(nullptr, &sound, nullptr));
    // Seeded so that the check below shows a refused query clears the caller's pointer.
    void* object = &object;
    EXPECT_HR(E_NOINTERFACE, sound->QueryInterface(IID_IDirectSound8, &object));
    EXPECT_EQ(object, nullptr);
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwBufferBytes = 4096;
    desc.lpwfxFormat = &format;
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    // No flags are set in the description: a plain secondary buffer is enough for the newer
    // interface, with no control asked for.
    ASSERT_HR(DS_OK, sound->CreateSoundBuffer(&desc, &buffer, nullptr));
    LPDIRECTSOUNDBUFFER8 buffer8 = nullptr;
    ASSERT_HR(DS_OK,
              buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer8)));
    // The query made the count 2, so giving back the newer interface leaves the buffer's first
    // reference.
    EXPECT_EQ(buffer8->Release(), 1u);
    // No fixture cleans up here, so the test releases by hand, in the same order: the buffer, then
    // its object.
    ExpectLastRelease(buffer, "the buffer");
    ExpectLastRelease(sound, "the DirectSound object");
}

TEST_F(DirectSound8, ASecondaryBufferIsADirectSoundBuffer8)
{
    LPDIRECTSOUNDBUFFER buffer = MakeBuffer(DSBCAPS_CTRLVOLUME);
    ASSERT_NE(buffer, nullptr);
    LPDIRECTSOUNDBUFFER8 buffer8 = nullptr;
    ASSERT_HR(DS_OK,
              buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer8)));
    // MakeBuffer's reference, the query's and this one make three. The release below takes it back
    // to 2, and `back` raises and lowers it once more, which is why the final release returns 1.
    EXPECT_EQ(buffer8->AddRef(), 3u) << "one count for both interfaces";
    buffer8->Release();
    // Set through one interface and read through the other. The buffer needs DSBCAPS_CTRLVOLUME
    // for this, or both volume calls would be refused.
    EXPECT_HR(DS_OK, buffer8->SetVolume(-600));
    LONG volume = 0;
    EXPECT_HR(DS_OK, buffer->GetVolume(&volume));
    EXPECT_EQ(volume, -600) << "one buffer behind both interfaces";
    LPDIRECTSOUNDBUFFER back = nullptr;
    ASSERT_HR(DS_OK,
              buffer8->QueryInterface(IID_IDirectSoundBuffer, reinterpret_cast<void**>(&back)));
    EXPECT_EQ(back, static_cast<LPDIRECTSOUNDBUFFER>(buffer));
    back->Release();
    EXPECT_EQ(buffer8->Release(), 1u);
}

// Without DSBCAPS_CTRLFX a buffer has no effects to set, nor any object in its path.
TEST_F(DirectSound8, ABufferWithoutEffectsRefusesTheEffectCalls)
{
    LPDIRECTSOUNDBUFFER buffer = MakeBuffer(DSBCAPS_CTRLVOLUME);
    ASSERT_NE(buffer, nullptr);
    LPDIRECTSOUNDBUFFER8 buffer8 = nullptr;
    ASSERT_HR(DS_OK,
              buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer8)));
    // Even a request for zero effects is refused: what counts is the missing control flag, not the
    // number of effects. The same call succeeds in the next test, where the flag is set.
    EXPECT_HR(DSERR_CONTROLUNAVAIL, buffer8->SetFX(0, nullptr, nullptr));
    void* object = &object;
    EXPECT_HR(DSERR_OBJECTNOTFOUND,
              buffer8->GetObjectInPath(GUID_All_Objects, 0, IID_IUnknown, &object));
    buffer8->Release();
}

// With DSBCAPS_CTRLFX the chain is there and empty: setting no effects succeeds, and no object
// is found in it; setting effects on a playing buffer is refused.
TEST_F(DirectSound8, ABufferWithEffectControlHasAnEmptyChain)
{
    LPDIRECTSOUNDBUFFER buffer = MakeBuffer(DSBCAPS_CTRLFX | DSBCAPS_CTRLVOLUME);
    ASSERT_NE(buffer, nullptr);
    LPDIRECTSOUNDBUFFER8 buffer8 = nullptr;
    ASSERT_HR(DS_OK,
              buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer8)));
    EXPECT_HR(DS_OK, buffer8->SetFX(0, nullptr, nullptr));
    void* object = &object;
    EXPECT_HR(DSERR_OBJECTNOTFOUND,
              buffer8->GetObjectInPath(GUID_All_Objects, 0, IID_IUnknown, &object));
    // One effect is announced but no description is passed for it, so the arguments contradict
    // each other.
    EXPECT_HR(DSERR_INVALIDPARAM, buffer8->SetFX(1, nullptr, nullptr));
    // Looping keeps the buffer playing until Stop. Played once, its 93 ms might run out before
    // SetFX is called, and the refusal would no longer be certain.
    ASSERT_HR(DS_OK, buffer8->Play(0, 0, DSBPLAY_LOOPING));
    EXPECT_HR(DSERR_INVALIDCALL, buffer8->SetFX(0, nullptr, nullptr));
    EXPECT_HR(DS_OK, buffer8->Stop());
    buffer8->Release();
}

// Every buffer is mixed in software: acquiring its resources succeeds, deferred or not.
TEST_F(DirectSound8, AcquireResourcesSucceeds)
{
    // The second row adds DSBCAPS_LOCDEFER, which puts off the choice of where the buffer lives
    // until it is played or acquired. Both rows must give the same answer.
    const struct {
        DWORD flags;
        HRESULT expected;
    } cases[] = {{DSBCAPS_CTRLVOLUME, DS_OK}, {DSBCAPS_CTRLVOLUME | DSBCAPS_LOCDEFER, DS_OK}};
    for (const auto& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        LPDIRECTSOUNDBUFFER buffer = MakeBuffer(c.flags);
        ASSERT_NE(buffer, nullptr);
        LPDIRECTSOUNDBUFFER8 buffer8 = nullptr;
        ASSERT_HR(DS_OK, buffer->QueryInterface(IID_IDirectSoundBuffer8,
                                                reinterpret_cast<void**>(&buffer8)));
        EXPECT_HR(c.expected, buffer8->AcquireResources(0, 0, nullptr));
        buffer8->Release();
    }
}

TEST(DirectSound8Values, ResultCodesAreWindowsOwn)
{
    // The literals lie above the largest positive 32-bit signed value, so they are cast to the
    // signed HRESULT for the comparison.
    EXPECT_EQ(DSERR_FXUNAVAILABLE, static_cast<HRESULT>(0x887800DC));
    EXPECT_EQ(DSERR_OBJECTNOTFOUND, static_cast<HRESULT>(0x88781161));
    EXPECT_EQ(DSFXR_UNKNOWN, 5);
}

// The primary buffer has no IDirectSoundBuffer8, on either kind of object.
TEST_F(DirectSound8, ThePrimaryBufferIsNoDirectSoundBuffer8)
{
    // A primary buffer is described without a size or a format; both stay zero from the
    // initialization.
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    LPDIRECTSOUNDBUFFER primary = nullptr;
    ASSERT_HR(DS_OK, sound->CreateSoundBuffer(&desc, &primary, nullptr));
    void* object = &object;
    EXPECT_HR(E_NOINTERFACE, primary->QueryInterface(IID_IDirectSoundBuffer8, &object));
    EXPECT_EQ(object, nullptr);
    // This buffer did not come from MakeBuffer and is not in the fixture's list, so it is released
    // here, before TearDown releases the object.
    primary->Release();
}

// A buffer made without DSBCAPS_CTRL3D has no 3D interface, nor does a secondary buffer answer
// the listener's.
TEST_F(DirectSound8, ABufferWithout3DControlHasNo3DInterfaces)
{
    LPDIRECTSOUNDBUFFER buffer = MakeBuffer(DSBCAPS_CTRLVOLUME);
    ASSERT_NE(buffer, nullptr);
    const struct {
        const char* name;
        const GUID& iid;
    } ids[] = {{"IID_IDirectSound3DBuffer", IID_IDirectSound3DBuffer},
               {"IID_IDirectSound3DListener", IID_IDirectSound3DListener}};
    for (const auto& id : ids) {
        // Declared inside the loop, so the second interface starts from a non-null pointer again
        // instead of the null left by the first.
        void* object = &object;
        EXPECT_HR(E_NOINTERFACE, buffer->QueryInterface(id.iid, &object)) << id.name;
        EXPECT_EQ(object, nullptr) << id.name;
    }
}

}  // namespace
