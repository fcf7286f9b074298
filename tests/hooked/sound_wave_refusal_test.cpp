// The WAV reader leaves nothing behind: a refused file is unmapped before Open returns, and a
// closed reader's view is gone. Linux only: it reads the process's mappings in /proc.
#include "game/sound_wav.h"
#include "hooked/hooked_fixture.h"
#include "sound/wave_file.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using WaveRefusalTest = HookedTest;

// Whether the process maps the file at `path`.
bool Mapped(const std::string& path)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.size() >= path.size() &&
            line.compare(line.size() - path.size(), path.size(), path) == 0)
            return true;
    return false;
}

TEST_F(WaveRefusalTest, ARefusedOrClosedFileIsNoLongerMapped)
{
    const std::string path = std::filesystem::absolute("probe.wav").string();
    sound_wav::Format format;
    const std::vector<unsigned char> samples = sound_wav::Constant16(50, 1, 77);

    sound_wav::Write("probe.wav", sound_wav::Make(format, samples));
    {
        WaveFile wave;
        ASSERT_TRUE(wave.Open("probe.wav"));
        ASSERT_TRUE(Mapped(path))
            << "an open reader maps its file (so the check below can see one)";
        wave.Close();
        EXPECT_FALSE(Mapped(path)) << "Close unmaps it";
    }

    const struct {
        const char* what;
        std::vector<unsigned char> file;
    } refused[] = {
        {"no fmt chunk", sound_wav::Riff({sound_wav::Chunk("data", samples)})},
        {"no data chunk",
         sound_wav::Riff({sound_wav::Chunk("fmt ", sound_wav::FormatBody(format))})},
        {"a fmt chunk cut short",
         sound_wav::Riff({sound_wav::Chunk("fmt ", std::vector<unsigned char>(10, 1)),
                          sound_wav::Chunk("data", samples)})},
        {"twelve bytes", std::vector<unsigned char>(12, 'R')},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        sound_wav::Write("probe.wav", r.file);
        WaveFile wave;
        EXPECT_FALSE(wave.Open("probe.wav"));
        EXPECT_FALSE(Mapped(path));
    }
}

}  // namespace
