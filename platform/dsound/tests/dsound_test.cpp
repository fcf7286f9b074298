// DirectSound of the Linux platform: creating the object and its buffers with DirectSound's
// checks and results, the ranges of the setters, Lock and Unlock, status, interfaces and
// reference counts, and buffers that outlive their DirectSound object.
#include "dsound_fixture.h"

namespace {

const GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kOtherIid = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST(DirectSoundCreateTest, ArgumentsAndTheDevice)
{
    platform_testing::Reset();
    LPDIRECTSOUND sound = reinterpret_cast<LPDIRECTSOUND>(1);
    EXPECT_EQ(DsHr(DirectSoundCreate(nullptr, nullptr, nullptr)), "DSERR_INVALIDPARAM");
    IUnknown* outer = reinterpret_cast<IUnknown*>(&sound);
    EXPECT_EQ(DsHr(DirectSoundCreate(nullptr, &sound, outer)), "DSERR_NOAGGREGATION");
    EXPECT_EQ(sound, nullptr);
    const GUID other = kOtherIid;
    EXPECT_EQ(DsHr(DirectSoundCreate(&other, &sound, nullptr)), "DSERR_NODRIVER") << "only the default device";
    platform_testing::FailCall("DirectSoundCreate", DSERR_ALLOCATED);
    EXPECT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DSERR_ALLOCATED);
    EXPECT_EQ(sound, nullptr);

    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    EXPECT_EQ(sound->Release(), 0u);
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK) << "the device opens again once released";
    EXPECT_EQ(sound->Release(), 0u);
}

TEST_F(DirectSoundTest, CooperativeLevels)
{
    for (DWORD level : {DSSCL_NORMAL, DSSCL_PRIORITY, DSSCL_EXCLUSIVE, DSSCL_WRITEPRIMARY})
        EXPECT_EQ(DsHr(sound->SetCooperativeLevel(nullptr, level)), "DS_OK") << level;
    for (DWORD level : {0u, 5u})
        EXPECT_EQ(DsHr(sound->SetCooperativeLevel(nullptr, level)), "DSERR_INVALIDPARAM") << level;
}

TEST_F(DirectSoundTest, CreateSoundBufferChecksTheRecordAndTheFormat)
{
    struct Case {
        const char* what;
        WAVEFORMATEX format;
        DWORD bytes;
        DWORD flags;
        DWORD size;
        const char* result;
    };
    auto with = [](WAVEFORMATEX f, void (*change)(WAVEFORMATEX&)) {
        change(f);
        return f;
    };
    const WAVEFORMATEX mono16 = Pcm(1, 22050, 16);
    const DWORD native = sizeof(DSBUFFERDESC);
    const Case cases[] = {
        {"16-bit mono", mono16, 1000, kBankFlags, native, "DS_OK"},
        {"8-bit stereo", Pcm(2, 11025, 8), 1000, kBankFlags, native, "DS_OK"},
        {"the 32-bit Windows record size", mono16, 1000, kBankFlags, 36, "DS_OK"},
        {"no control flags", mono16, 1000, DSBCAPS_STATIC, native, "DS_OK"},
        {"the lowest rate", Pcm(1, 100, 16), 1000, kBankFlags, native, "DS_OK"},
        {"the highest rate", Pcm(2, 200000, 16), 1000, kBankFlags, native, "DS_OK"},
        {"the smallest buffer", mono16, DSBSIZE_MIN, kBankFlags, native, "DS_OK"},
        {"a part frame at the end", mono16, 1001, kBankFlags, native, "DS_OK"},
        {"another record size", mono16, 1000, kBankFlags, 20, "DSERR_INVALIDPARAM"},
        {"a primary buffer", mono16, 1000, DSBCAPS_PRIMARYBUFFER, native, "DSERR_UNSUPPORTED"},
        {"3D", mono16, 1000, kBankFlags | DSBCAPS_CTRL3D, native, "DSERR_UNSUPPORTED"},
        {"too small", mono16, DSBSIZE_MIN - 1, kBankFlags, native, "DSERR_INVALIDPARAM"},
        {"too large", mono16, DSBSIZE_MAX + 1u, kBankFlags, native, "DSERR_INVALIDPARAM"},
        {"no channels", with(mono16, [](WAVEFORMATEX& f) { f.nChannels = 0; }), 1000, kBankFlags, native, "DSERR_INVALIDPARAM"},
        {"no block align", with(mono16, [](WAVEFORMATEX& f) { f.nBlockAlign = 0; }), 1000, kBankFlags, native, "DSERR_INVALIDPARAM"},
        {"a wrong block align", with(mono16, [](WAVEFORMATEX& f) { f.nBlockAlign = 4; }), 1000, kBankFlags, native, "DSERR_INVALIDPARAM"},
        {"12-bit samples", with(mono16, [](WAVEFORMATEX& f) { f.wBitsPerSample = 12; }), 1000, kBankFlags, native, "DSERR_INVALIDPARAM"},
        {"rate 0", with(mono16, [](WAVEFORMATEX& f) { f.nSamplesPerSec = 0; }), 1000, kBankFlags, native, "DSERR_INVALIDPARAM"},
        {"ADPCM", with(mono16, [](WAVEFORMATEX& f) { f.wFormatTag = 2; }), 1000, kBankFlags, native, "DSERR_BADFORMAT"},
        {"IEEE float", with(Pcm(1, 22050, 32), [](WAVEFORMATEX& f) { f.wFormatTag = 3; }), 1000, kBankFlags, native, "DSERR_BADFORMAT"},
        {"24-bit samples", Pcm(1, 22050, 24), 999, kBankFlags, native, "DSERR_BADFORMAT"},
        {"32-bit samples", Pcm(1, 22050, 32), 1000, kBankFlags, native, "DSERR_BADFORMAT"},
        {"three channels", Pcm(3, 22050, 16), 1200, kBankFlags, native, "DSERR_BADFORMAT"},
        {"below the lowest rate", Pcm(1, 99, 16), 1000, kBankFlags, native, "DSERR_BADFORMAT"},
        {"above the highest rate", Pcm(1, 200001, 16), 1000, kBankFlags, native, "DSERR_BADFORMAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DSBUFFERDESC desc = {};
        desc.dwSize = c.size;
        desc.dwFlags = c.flags;
        desc.dwBufferBytes = c.bytes;
        desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(&c.format);
        LPDIRECTSOUNDBUFFER buffer = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
        EXPECT_EQ(DsHr(sound->CreateSoundBuffer(&desc, &buffer, nullptr)), c.result);
        if (std::string(c.result) == "DS_OK") {
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(buffer->Release(), 0u);
        } else {
            EXPECT_EQ(buffer, nullptr) << "a refused buffer leaves a null pointer";
        }
    }

    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwBufferBytes = 100;
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    EXPECT_EQ(DsHr(sound->CreateSoundBuffer(&desc, &buffer, nullptr)), "DSERR_INVALIDPARAM") << "no format";
    EXPECT_EQ(DsHr(sound->CreateSoundBuffer(nullptr, &buffer, nullptr)), "DSERR_INVALIDPARAM");
    desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(&mono16);
    EXPECT_EQ(DsHr(sound->CreateSoundBuffer(&desc, nullptr, nullptr)), "DSERR_INVALIDPARAM");
    EXPECT_EQ(DsHr(sound->CreateSoundBuffer(&desc, &buffer, reinterpret_cast<IUnknown*>(&desc))),
              "DSERR_NOAGGREGATION");
}

TEST_F(DirectSoundTest, ANewBufferIsSilence)
{
    for (WORD bits : {WORD(8), WORD(16)}) {
        SCOPED_TRACE(bits);
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        ASSERT_EQ(Create(Pcm(1, 44100, bits), 64, &buffer), DS_OK);
        void* part1 = nullptr;
        DWORD bytes1 = 0;
        ASSERT_EQ(buffer->Lock(0, 64, &part1, &bytes1, nullptr, nullptr, 0), DS_OK);
        EXPECT_EQ(std::vector<unsigned char>(static_cast<unsigned char*>(part1), static_cast<unsigned char*>(part1) + 64),
                  std::vector<unsigned char>(64, bits == 8 ? 0x80 : 0x00));
        buffer->Unlock(part1, bytes1, nullptr, 0);
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        EXPECT_EQ(Mix(8), std::vector<int16_t>(16, 0));
        buffer->Release();
    }
}

TEST_F(DirectSoundTest, SettersKeepToTheirRangesAndControls)
{
    LPDIRECTSOUNDBUFFER buffer = Make16(std::vector<int16_t>(100, 1000), 22050);
    const struct {
        const char* what;
        HRESULT result;
        const char* expected;
    } cases[] = {
        {"volume 0", buffer->SetVolume(DSBVOLUME_MAX), "DS_OK"},
        {"volume -10000", buffer->SetVolume(DSBVOLUME_MIN), "DS_OK"},
        {"volume 1", buffer->SetVolume(1), "DSERR_INVALIDPARAM"},
        {"volume -10001", buffer->SetVolume(-10001), "DSERR_INVALIDPARAM"},
        {"pan -10000", buffer->SetPan(DSBPAN_LEFT), "DS_OK"},
        {"pan 10000", buffer->SetPan(DSBPAN_RIGHT), "DS_OK"},
        {"pan 10001", buffer->SetPan(10001), "DSERR_INVALIDPARAM"},
        {"pan -10001", buffer->SetPan(-10001), "DSERR_INVALIDPARAM"},
        {"frequency 100", buffer->SetFrequency(DSBFREQUENCY_MIN), "DS_OK"},
        {"frequency 200000", buffer->SetFrequency(DSBFREQUENCY_MAX), "DS_OK"},
        {"frequency 0 (the original)", buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), "DS_OK"},
        {"frequency 99", buffer->SetFrequency(99), "DSERR_INVALIDPARAM"},
        {"frequency 200001", buffer->SetFrequency(200001), "DSERR_INVALIDPARAM"},
        {"position in the last byte", buffer->SetCurrentPosition(199), "DS_OK"},
        {"position at the end", buffer->SetCurrentPosition(200), "DSERR_INVALIDPARAM"},
        {"status into nothing", buffer->GetStatus(nullptr), "DSERR_INVALIDPARAM"},
    };
    for (const auto& c : cases) EXPECT_EQ(DsHr(c.result), c.expected) << c.what;

    LPDIRECTSOUNDBUFFER plain = Make(Pcm(1, 22050, 16), std::vector<unsigned char>(100), DSBCAPS_STATIC);
    EXPECT_EQ(DsHr(plain->SetVolume(0)), "DSERR_CONTROLUNAVAIL");
    EXPECT_EQ(DsHr(plain->SetPan(0)), "DSERR_CONTROLUNAVAIL");
    EXPECT_EQ(DsHr(plain->SetFrequency(22050)), "DSERR_CONTROLUNAVAIL");
}

TEST_F(DirectSoundTest, LockGivesTheBytesFromTheOffsetWrappingIntoTheSecondPart)
{
    LPDIRECTSOUNDBUFFER buffer = Make(Pcm(1, 22050, 8), std::vector<unsigned char>(100, 0x11));
    const struct {
        const char* what;
        DWORD offset, bytes, flags;
        bool secondPart;
        DWORD first, second;
    } cases[] = {
        {"the whole buffer", 0, 100, 0, true, 100, 0},
        {"inside", 10, 20, 0, true, 20, 0},
        {"to the end", 90, 10, 0, true, 10, 0},
        {"wrapping", 90, 20, 0, true, 10, 10},
        {"wrapping without a second part", 90, 20, 0, false, 10, 0},
        {"DSBLOCK_ENTIREBUFFER", 0, 0, DSBLOCK_ENTIREBUFFER, true, 100, 0},
    };
    auto* base = static_cast<unsigned char*>(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        void* part1 = nullptr;
        void* part2 = reinterpret_cast<void*>(1);
        DWORD bytes1 = 0, bytes2 = 77;
        ASSERT_EQ(DsHr(buffer->Lock(c.offset, c.bytes, &part1, &bytes1, c.secondPart ? &part2 : nullptr,
                                    c.secondPart ? &bytes2 : nullptr, c.flags)),
                  "DS_OK");
        if (!base) base = static_cast<unsigned char*>(part1) - c.offset;
        EXPECT_EQ(part1, base + c.offset);
        EXPECT_EQ(bytes1, c.first);
        if (c.secondPart) {
            EXPECT_EQ(bytes2, c.second);
            EXPECT_EQ(part2, c.second ? static_cast<void*>(base) : nullptr);
        }
        EXPECT_EQ(DsHr(buffer->Unlock(part1, bytes1, c.secondPart ? part2 : nullptr, c.secondPart ? bytes2 : 0)),
                  "DS_OK");
    }
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    EXPECT_EQ(DsHr(buffer->Lock(100, 1, &part1, &bytes1, nullptr, nullptr, 0)), "DSERR_INVALIDPARAM");
    EXPECT_EQ(DsHr(buffer->Lock(0, 101, &part1, &bytes1, nullptr, nullptr, 0)), "DSERR_INVALIDPARAM");
    EXPECT_EQ(DsHr(buffer->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, 0)), "DSERR_INVALIDPARAM");
    EXPECT_EQ(DsHr(buffer->Lock(0, 1, nullptr, &bytes1, nullptr, nullptr, 0)), "DSERR_INVALIDPARAM");
    EXPECT_EQ(DsHr(buffer->Unlock(base + 1, 100, nullptr, 0)), "DSERR_INVALIDPARAM") << "past the end";
    EXPECT_EQ(DsHr(buffer->Unlock(base + 100, 0, nullptr, 0)), "DSERR_INVALIDPARAM") << "outside";
    EXPECT_EQ(DsHr(buffer->Unlock(base, 10, base + 10, 10)), "DSERR_INVALIDPARAM") << "a second part not at the start";
}

TEST_F(DirectSoundTest, StatusFollowsPlayStopAndTheEnd)
{
    LPDIRECTSOUNDBUFFER buffer = Make16(std::vector<int16_t>(10, 1000));
    EXPECT_EQ(Status(buffer), 0u);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING) << "Play takes the new flags";
    Mix(9);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    Mix(1);
    EXPECT_EQ(Status(buffer), 0u) << "stopped with its last frame";
    buffer->Play(0, 0, 0);
    buffer->Stop();
    EXPECT_EQ(Status(buffer), 0u);
}

TEST_F(DirectSoundTest, InterfacesAndReferenceCounts)
{
    void* object = nullptr;
    EXPECT_EQ(sound->QueryInterface(IID_IDirectSound, &object), DS_OK);
    EXPECT_EQ(object, static_cast<void*>(sound));
    EXPECT_EQ(sound->QueryInterface(kIidUnknown, &object), DS_OK);
    EXPECT_EQ(DsHr(sound->QueryInterface(IID_IDirectSoundBuffer, &object)), "DSERR_NOINTERFACE");
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(sound->Release(), 2u);
    EXPECT_EQ(sound->Release(), 1u);

    LPDIRECTSOUNDBUFFER buffer = nullptr;
    ASSERT_EQ(Create(Pcm(1, 22050, 16), 100, &buffer), DS_OK);
    EXPECT_EQ(buffer->QueryInterface(IID_IDirectSoundBuffer, &object), DS_OK);
    EXPECT_EQ(object, static_cast<void*>(buffer));
    EXPECT_EQ(DsHr(buffer->QueryInterface(kOtherIid, &object)), "DSERR_NOINTERFACE");
    EXPECT_EQ(buffer->AddRef(), 3u);
    EXPECT_EQ(buffer->Release(), 2u);
    EXPECT_EQ(buffer->Release(), 1u);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(DirectSoundTest, ABufferOutlivingItsDirectSoundObjectIsDead)
{
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    ASSERT_EQ(Create(Pcm(1, 22050, 16), 100, &buffer), DS_OK);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(sound->Release(), 0u);
    sound = nullptr;
    DWORD status = 0;
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    EXPECT_EQ(DsHr(buffer->GetStatus(&status)), "DSERR_INVALIDCALL");
    EXPECT_EQ(DsHr(buffer->Play(0, 0, 0)), "DSERR_INVALIDCALL");
    EXPECT_EQ(DsHr(buffer->SetVolume(0)), "DSERR_INVALIDCALL");
    EXPECT_EQ(DsHr(buffer->Lock(0, 10, &part1, &bytes1, nullptr, nullptr, 0)), "DSERR_INVALIDCALL");
    EXPECT_EQ(buffer->Release(), 0u);
}

}  // namespace
