// The DirectSound and file-mapping constants, records and interface identifiers the sound code
// uses, against their numbers: on Windows that checks the system's headers, on Linux the
// platform's.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(SoundConstantsTest, DirectSoundResultsAndFlags)
{
    const struct {
        const char* name;
        int64_t value;
        int64_t expected;
    } cases[] = {
        {"DS_OK", DS_OK, 0},
        {"DSERR_INVALIDPARAM", uint32_t(DSERR_INVALIDPARAM), 0x80070057},
        {"DSERR_OUTOFMEMORY", uint32_t(DSERR_OUTOFMEMORY), 0x8007000E},
        {"DSERR_UNSUPPORTED", uint32_t(DSERR_UNSUPPORTED), 0x80004001},
        {"DSERR_NOINTERFACE", uint32_t(DSERR_NOINTERFACE), 0x80004002},
        {"DSERR_GENERIC", uint32_t(DSERR_GENERIC), 0x80004005},
        {"DSERR_NOAGGREGATION", uint32_t(DSERR_NOAGGREGATION), 0x80040110},
        {"DSERR_ALLOCATED", uint32_t(DSERR_ALLOCATED), 0x8878000A},
        {"DSERR_CONTROLUNAVAIL", uint32_t(DSERR_CONTROLUNAVAIL), 0x8878001E},
        {"DSERR_INVALIDCALL", uint32_t(DSERR_INVALIDCALL), 0x88780032},
        {"DSERR_BADFORMAT", uint32_t(DSERR_BADFORMAT), 0x88780064},
        {"DSERR_NODRIVER", uint32_t(DSERR_NODRIVER), 0x88780078},
        {"DSSCL_NORMAL", DSSCL_NORMAL, 1},
        {"DSSCL_PRIORITY", DSSCL_PRIORITY, 2},
        {"DSSCL_EXCLUSIVE", DSSCL_EXCLUSIVE, 3},
        {"DSSCL_WRITEPRIMARY", DSSCL_WRITEPRIMARY, 4},
        {"DSBCAPS_PRIMARYBUFFER", DSBCAPS_PRIMARYBUFFER, 0x1},
        {"DSBCAPS_STATIC", DSBCAPS_STATIC, 0x2},
        {"DSBCAPS_CTRL3D", DSBCAPS_CTRL3D, 0x10},
        {"DSBCAPS_CTRLFREQUENCY", DSBCAPS_CTRLFREQUENCY, 0x20},
        {"DSBCAPS_CTRLPAN", DSBCAPS_CTRLPAN, 0x40},
        {"DSBCAPS_CTRLVOLUME", DSBCAPS_CTRLVOLUME, 0x80},
        {"the bank's buffer flags",
         DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME, 226},
        {"DSBPLAY_LOOPING", DSBPLAY_LOOPING, 1},
        {"DSBSTATUS_PLAYING", DSBSTATUS_PLAYING, 1},
        {"DSBSTATUS_LOOPING", DSBSTATUS_LOOPING, 4},
        {"DSBLOCK_FROMWRITECURSOR", DSBLOCK_FROMWRITECURSOR, 1},
        {"DSBLOCK_ENTIREBUFFER", DSBLOCK_ENTIREBUFFER, 2},
        {"DSBVOLUME_MIN", DSBVOLUME_MIN, -10000},
        {"DSBVOLUME_MAX", DSBVOLUME_MAX, 0},
        {"DSBPAN_LEFT", DSBPAN_LEFT, -10000},
        {"DSBPAN_RIGHT", DSBPAN_RIGHT, 10000},
        {"DSBFREQUENCY_ORIGINAL", DSBFREQUENCY_ORIGINAL, 0},
        {"DSBFREQUENCY_MIN", DSBFREQUENCY_MIN, 100},
        {"DSBFREQUENCY_MAX", DSBFREQUENCY_MAX, 200000},
        {"DSBSIZE_MIN", DSBSIZE_MIN, 4},
        {"DSBSIZE_MAX", DSBSIZE_MAX, 0x0FFFFFFF},
        {"WAVE_FORMAT_PCM", WAVE_FORMAT_PCM, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST(SoundConstantsTest, FileMapping)
{
    const struct {
        const char* name;
        int64_t value;
        int64_t expected;
    } cases[] = {
        {"PAGE_READONLY", PAGE_READONLY, 0x02},
        {"PAGE_READWRITE", PAGE_READWRITE, 0x04},
        {"FILE_MAP_COPY", FILE_MAP_COPY, 0x01},
        {"FILE_MAP_WRITE", FILE_MAP_WRITE, 0x02},
        {"FILE_MAP_READ", FILE_MAP_READ, 0x04},
        {"ERROR_INVALID_ADDRESS", ERROR_INVALID_ADDRESS, 487},
        {"ERROR_FILE_INVALID", ERROR_FILE_INVALID, 1006},
        {"ERROR_MAPPED_ALIGNMENT", ERROR_MAPPED_ALIGNMENT, 1132},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST(SoundConstantsTest, RecordsAndInterfaceIdentifiers)
{
    EXPECT_EQ(sizeof(WAVEFORMATEX), 18u);
    if (sizeof(void*) == 4) {
        EXPECT_EQ(sizeof(DSBUFFERDESC), 36u);
    }
    const GUID sound = {
        0x279afa83, 0x4981, 0x11ce, {0xa5, 0x21, 0x00, 0x20, 0xaf, 0x0b, 0xe5, 0x60}};
    const GUID buffer = {
        0x279afa85, 0x4981, 0x11ce, {0xa5, 0x21, 0x00, 0x20, 0xaf, 0x0b, 0xe5, 0x60}};
    EXPECT_TRUE(IID_IDirectSound == sound);
    EXPECT_TRUE(IID_IDirectSoundBuffer == buffer);
}

}  // namespace
