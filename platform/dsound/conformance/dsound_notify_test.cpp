// IDirectSoundNotify through the public interface, on both builds: which buffers offer it, its
// reference count, the positions it takes, and the events signalled as the device plays past
// them, at the end of the sound and at Stop. Under Wine with ALSA's null device the sound plays
// faster than real time, so only that each event comes is checked, never when.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "dsound_conformance.h"
#include "support/conformance.h"

#include <vector>

namespace {

class Notifications : public DirectSoundFixture {
protected:
    void SetUp() override
    {
        DirectSoundFixture::SetUp();
        if (HasFatalFailure()) return;
        // A second of 16-bit mono at 22.05 kHz.
        buffer = Make(Pcm(1, 22050, 16), std::vector<unsigned char>(kSize, 0),
                      DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2);
        ASSERT_NE(buffer, nullptr);
        ASSERT_HR(DS_OK, buffer->QueryInterface(IID_IDirectSoundNotify,
                                                reinterpret_cast<void**>(&notify)));
        for (HANDLE& event : events) {
            event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
            ASSERT_NE(event, nullptr);
        }
    }
    void TearDown() override
    {
        if (notify) {
            EXPECT_EQ(notify->Release(), 0u);
        }
        for (HANDLE event : events)
            if (event) CloseHandle(event);
        DirectSoundFixture::TearDown();
    }

    static bool Signalled(HANDLE event, DWORD ms)
    {
        return WaitForSingleObject(event, ms) == WAIT_OBJECT_0;
    }

    static constexpr DWORD kSize = 44100;
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    LPDIRECTSOUNDNOTIFY notify = nullptr;
    HANDLE events[3] = {};
};

TEST_F(Notifications, OnlyBuffersMadeForThemOfferThem)
{
    LPDIRECTSOUNDBUFFER plain = Make(Pcm(1, 22050, 16), std::vector<unsigned char>(100));
    ASSERT_NE(plain, nullptr);
    void* object = reinterpret_cast<void*>(1);
    EXPECT_HR(DSERR_NOINTERFACE, plain->QueryInterface(IID_IDirectSoundNotify, &object));
    EXPECT_EQ(object, nullptr);

    // The interface counts its references apart from the buffer's, and leads back to it.
    EXPECT_EQ(notify->AddRef(), 2u);
    EXPECT_EQ(buffer->AddRef(), 2u);
    EXPECT_EQ(buffer->Release(), 1u);
    EXPECT_EQ(notify->Release(), 1u);
    void* back = nullptr;
    ASSERT_HR(DS_OK, notify->QueryInterface(IID_IDirectSoundBuffer, &back));
    EXPECT_EQ(back, static_cast<void*>(buffer));
    static_cast<IUnknown*>(back)->Release();
}

TEST_F(Notifications, SetNotificationPositionsTakesOffsetsInsideTheBuffer)
{
    EXPECT_HR(DS_OK, notify->SetNotificationPositions(0, nullptr)) << "none";
    EXPECT_HR(DSERR_INVALIDPARAM, notify->SetNotificationPositions(1, nullptr));
    DSBPOSITIONNOTIFY unsorted[] = {{kSize / 2, events[1]}, {100, events[0]}};
    EXPECT_HR(DS_OK, notify->SetNotificationPositions(2, unsorted)) << "in any order";
    DSBPOSITIONNOTIFY last[] = {{kSize - 1, events[0]}, {DWORD(DSBPN_OFFSETSTOP), events[2]}};
    EXPECT_HR(DS_OK, notify->SetNotificationPositions(2, last));
    DSBPOSITIONNOTIFY outside[] = {{kSize, events[0]}};
    KNOWN_DIFFERENCE_WINE("IDirectSoundNotify8::SetNotificationPositions method (dsound.h)",
                          "Wine takes an offset past the buffer's end; DirectSound documents "
                          "DSERR_INVALIDPARAM for it")
    {
        EXPECT_HR(DSERR_INVALIDPARAM, notify->SetNotificationPositions(1, outside));
    }
}

// Each offset's event comes as the device plays past it, the stop's at the end.
TEST_F(Notifications, EventsComeAtTheirOffsetsAndAtTheEnd)
{
    DSBPOSITIONNOTIFY positions[] = {
        {4410, events[0]}, {kSize / 2, events[1]}, {DWORD(DSBPN_OFFSETSTOP), events[2]}};
    ASSERT_HR(DS_OK, notify->SetNotificationPositions(3, positions));
    ASSERT_HR(DS_OK, buffer->Play(0, 0, 0));
    EXPECT_TRUE(Signalled(events[0], 5000)) << "a tenth of a second in";
    EXPECT_TRUE(Signalled(events[1], 5000)) << "halfway";
    EXPECT_TRUE(Signalled(events[2], 5000)) << "the end";
    EXPECT_EQ(Status(buffer), 0u);
    EXPECT_FALSE(Signalled(events[0], 0)) << "each came once";
}

// Stop signals the stop's event while the buffer plays, not once it has stopped.
TEST_F(Notifications, StopSignalsTheStopEvent)
{
    DSBPOSITIONNOTIFY positions[] = {{100, events[0]}, {DWORD(DSBPN_OFFSETSTOP), events[2]}};
    ASSERT_HR(DS_OK, notify->SetNotificationPositions(2, positions));
    ASSERT_HR(DS_OK, buffer->Play(0, 0, DSBPLAY_LOOPING));
    ASSERT_TRUE(Signalled(events[0], 5000)) << "it plays";
    ASSERT_HR(DS_OK, buffer->Stop());
    EXPECT_TRUE(Signalled(events[2], 1000));
    ASSERT_HR(DS_OK, buffer->Stop());
    EXPECT_FALSE(Signalled(events[2], 100)) << "a stopped buffer does not signal it again";
}

}  // namespace
