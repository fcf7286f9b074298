// The Linux build's settings: environment over gamelayer.ini over the defaults, each bad
// value or line named in one line and the default kept.
#include "common/settings.h"

#include "testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform_common::settings::Renderer;
using platform_common::settings::Scale;
using platform_common::settings::Settings;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/settings_testXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        directory = dir;
        ini = directory + "/gamelayer.ini";
    }
    void TearDown() override
    {
        chmod(ini.c_str(), 0600);
        std::remove(ini.c_str());
        rmdir(ini.c_str());
        rmdir(directory.c_str());
    }
    void WriteIni(const std::string& text) { std::ofstream(ini) << text; }
    Settings Read(std::string* problems = nullptr)
    {
        return platform_common::settings::Read(
            [this](const char* name) -> const char* {
                auto it = environment.find(name);
                return it == environment.end() ? nullptr : it->second.c_str();
            },
            ini.c_str(), problems);
    }
    static int Lines(const std::string& text)
    {
        int lines = 0;
        for (char c : text) lines += c == '\n';
        return lines;
    }

    std::string directory, ini;
    std::map<std::string, std::string> environment;
};

TEST_F(SettingsTest, WithoutEnvironmentOrFileEachSettingHasItsDefault)
{
    std::string problems;
    Settings s = Read(&problems);
    EXPECT_FALSE(s.windowed);
    EXPECT_EQ(s.scale, Scale::Sharp);
    EXPECT_EQ(s.renderer, Renderer::Auto);
    EXPECT_EQ(s.maxFps, 0);
    EXPECT_FALSE(s.vsync);
    EXPECT_EQ(problems, "");
}

TEST_F(SettingsTest, TheFileSetsEveryKeyAndTheEnvironmentOverridesIt)
{
    WriteIni("# full screen, paced\n"
             "windowed=1\n"
             "  scale = integer  \r\n"
             "\n"
             "renderer=gpu # on the laptop\n"
             "max_fps=60\n"
             "vsync=on\n");
    std::string problems;
    Settings fromFile = Read(&problems);
    EXPECT_TRUE(fromFile.windowed);
    EXPECT_EQ(fromFile.scale, Scale::Integer);
    EXPECT_EQ(fromFile.renderer, Renderer::Gpu);
    EXPECT_EQ(fromFile.maxFps, 60);
    EXPECT_TRUE(fromFile.vsync);
    EXPECT_EQ(problems, "");

    environment = {{"GAMELAYER_WINDOWED", "0"},
                   {"GAMELAYER_SCALE", "stretch"},
                   {"GAMELAYER_RENDERER", "software"},
                   {"GAMELAYER_MAX_FPS", "144"},
                   {"GAMELAYER_VSYNC", "false"}};
    Settings fromEnvironment = Read(&problems);
    EXPECT_FALSE(fromEnvironment.windowed);
    EXPECT_EQ(fromEnvironment.scale, Scale::Stretch);
    EXPECT_EQ(fromEnvironment.renderer, Renderer::Software);
    EXPECT_EQ(fromEnvironment.maxFps, 144);
    EXPECT_FALSE(fromEnvironment.vsync);
    EXPECT_EQ(problems, "");

    // An empty variable counts as unset: the file's value stands.
    environment = {{"GAMELAYER_SCALE", ""}};
    EXPECT_EQ(Read().scale, Scale::Integer);
}

TEST_F(SettingsTest, EveryNamedValueIsTaken)
{
    struct Case {
        const char* variable;
        const char* value;
        Scale scale;
        Renderer renderer;
        bool windowed;
    } cases[] = {
        {"GAMELAYER_SCALE", "sharp", Scale::Sharp, Renderer::Auto, false},
        {"GAMELAYER_SCALE", "integer", Scale::Integer, Renderer::Auto, false},
        {"GAMELAYER_SCALE", "nearest", Scale::Nearest, Renderer::Auto, false},
        {"GAMELAYER_SCALE", "smooth", Scale::Smooth, Renderer::Auto, false},
        {"GAMELAYER_SCALE", "Stretch", Scale::Stretch, Renderer::Auto, false},
        {"GAMELAYER_RENDERER", "software", Scale::Sharp, Renderer::Software, false},
        {"GAMELAYER_RENDERER", "GPU", Scale::Sharp, Renderer::Gpu, false},
        {"GAMELAYER_RENDERER", "auto", Scale::Sharp, Renderer::Auto, false},
        {"GAMELAYER_WINDOWED", "yes", Scale::Sharp, Renderer::Auto, true},
        {"GAMELAYER_WINDOWED", "true", Scale::Sharp, Renderer::Auto, true},
        {"GAMELAYER_WINDOWED", "no", Scale::Sharp, Renderer::Auto, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        environment = {{c.variable, c.value}};
        std::string problems;
        Settings s = Read(&problems);
        EXPECT_EQ(s.scale, c.scale);
        EXPECT_EQ(s.renderer, c.renderer);
        EXPECT_EQ(s.windowed, c.windowed);
        EXPECT_EQ(problems, "");
    }
}

TEST_F(SettingsTest, ABadValueIsNamedInOneLineAndTheDefaultUsed)
{
    struct Case {
        const char* variable;
        const char* value;
        const char* named;  // what the line must hold
    } cases[] = {
        {"GAMELAYER_SCALE", "huge", "GAMELAYER_SCALE: scale \"huge\""},
        {"GAMELAYER_RENDERER", "vulkan", "GAMELAYER_RENDERER: renderer \"vulkan\""},
        {"GAMELAYER_MAX_FPS", "-1", "max_fps \"-1\""},
        {"GAMELAYER_MAX_FPS", "60fps", "max_fps \"60fps\""},
        {"GAMELAYER_MAX_FPS", "10001", "max_fps \"10001\""},
        {"GAMELAYER_MAX_FPS", "99999999999", "max_fps \"99999999999\""},
        {"GAMELAYER_VSYNC", "maybe", "vsync \"maybe\""},
        {"GAMELAYER_WINDOWED", "2", "windowed \"2\""},
    };
    // The file sets other values: a bad variable still means the default, not the file's.
    WriteIni("windowed=1\nscale=nearest\nrenderer=gpu\nmax_fps=30\nvsync=1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        environment = {{c.variable, c.value}};
        std::string problems;
        Settings s = Read(&problems);
        EXPECT_EQ(Lines(problems), 1) << problems;
        EXPECT_NE(problems.find(c.named), std::string::npos) << problems;
        Settings defaults;
        std::string variable = c.variable;
        if (variable == "GAMELAYER_SCALE") {
            EXPECT_EQ(s.scale, defaults.scale);
        } else if (variable == "GAMELAYER_RENDERER") {
            EXPECT_EQ(s.renderer, defaults.renderer);
        } else if (variable == "GAMELAYER_MAX_FPS") {
            EXPECT_EQ(s.maxFps, defaults.maxFps);
        } else if (variable == "GAMELAYER_VSYNC") {
            EXPECT_EQ(s.vsync, defaults.vsync);
        } else {
            EXPECT_EQ(s.windowed, defaults.windowed);
        }
    }
}

TEST_F(SettingsTest, BadLinesOfTheFileAreNamedWithTheirNumberAndTheRestIsRead)
{
    WriteIni("scale=integer\n"
             "fullscreen=1\n"
             "max_fps=fast\n"
             "just words\n"
             "max_fps=75\n");
    std::string problems;
    Settings s = Read(&problems);
    EXPECT_EQ(s.scale, Scale::Integer);
    EXPECT_EQ(s.maxFps, 75);  // the later good line wins over the bad one
    EXPECT_EQ(Lines(problems), 3) << problems;
    EXPECT_NE(problems.find(ini + " line 2: unknown setting \"fullscreen\""), std::string::npos)
        << problems;
    EXPECT_NE(problems.find(ini + " line 3: max_fps \"fast\""), std::string::npos) << problems;
    EXPECT_NE(problems.find(ini + " line 4: \"just words\" is not key=value"), std::string::npos)
        << problems;
}

// The file is read only when it is a regular file of a settings file's size, opened without
// blocking: a FIFO with no writer, a device that never ends and a folder are each named in one
// line and skipped, at once, and the environment still applies.
TEST_F(SettingsTest, WhatIsNotASettingsFileIsNamedAndSkippedWithoutWaiting)
{
    const struct {
        const char* name;
        void (*make)(const std::string& path);
        const char* named;  // what the line holds after the file's name
    } cases[] = {
        {"a FIFO with no writer",
         [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         " is not a regular file; ignored"},
        {"a link to /dev/zero",
         [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); },
         " is not a regular file; ignored"},
        {"a folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); },
         " is not a regular file; ignored"},
        {"a file larger than a settings file",
         [](const std::string& path) {
             std::ofstream(path) << "max_fps=30\n" << std::string(70000, '#') << "\n";
         },
         " is larger than 64 KiB, too large for a settings file; ignored"},
    };
    environment = {{"GAMELAYER_SCALE", "nearest"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(ini);
        std::string problems;
        Settings s = Read(&problems);
        EXPECT_EQ(problems, "platform: " + ini + c.named + "\n");
        EXPECT_EQ(s.maxFps, 0);
        EXPECT_EQ(s.scale, Scale::Nearest);
        std::remove(ini.c_str());
        rmdir(ini.c_str());
    }
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNamedAndAMissingOneIsNot)
{
    std::string problems;
    Read(&problems);
    EXPECT_EQ(problems, "") << "no file is the usual case";
    // A link to itself cannot be opened, even by root.
    ASSERT_EQ(symlink(ini.c_str(), ini.c_str()), 0);
    Read(&problems);
    EXPECT_EQ(problems,
              "platform: " + ini + ": cannot read (Too many levels of symbolic links); ignored\n");
    std::remove(ini.c_str());
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    WriteIni("windowed=1\n");
    ASSERT_EQ(chmod(ini.c_str(), 0), 0);
    problems.clear();
    Settings s = Read(&problems);
    EXPECT_EQ(problems, "platform: " + ini + ": cannot read (Permission denied); ignored\n");
    EXPECT_FALSE(s.windowed);
}

// A NUL or an escape sequence in the file is shown as \xNN: a NUL written as it is would end
// the text on standard error there and hide every later line.
TEST_F(SettingsTest, ControlCharactersInTheFileAreShownSoEveryLaterLineIsSeen)
{
    const char text[] = "scale=sha\0rp\n"
                        "\x1b[2Jcolour=1\n"
                        "max_fps=fast\n";
    WriteIni(std::string(text, sizeof text - 1));
    std::string problems;
    Settings s = Read(&problems);
    EXPECT_EQ(problems,
              "platform: " + ini +
                  " line 1: scale \"sha\\x00rp\" is not sharp, integer, nearest, smooth or "
                  "stretch; using sharp\n"
                  "platform: " +
                  ini +
                  " line 2: unknown setting \"\\x1B[2Jcolour\" (known: windowed, scale, "
                  "renderer, max_fps, vsync, cpu, record, replay, soundfont, sound_file); "
                  "ignored\n"
                  "platform: " +
                  ini +
                  " line 3: max_fps \"fast\" is not a whole number from 0 (unpaced) to "
                  "10000; using 0\n");
    EXPECT_EQ(s.scale, Scale::Sharp);

    // A file name with a NUL would name another file: refused.
    const char names[] = "record=run\0.rec\nreplay=old.rec\0\n";
    WriteIni(std::string(names, sizeof names - 1));
    problems.clear();
    s = Read(&problems);
    EXPECT_EQ(problems, "platform: " + ini +
                            " line 1: record \"run\\x00.rec\" is not a file name; using none\n"
                            "platform: " +
                            ini +
                            " line 2: replay \"old.rec\\x00\" is not a file name; using none\n");
    EXPECT_EQ(s.record, "");
    EXPECT_EQ(s.replay, "");
}

TEST_F(SettingsTest, TheReplayStopIsAFrameNumberOfTheEnvironment)
{
    const struct {
        const char* value;
        long long stop;
        bool named;
    } cases[] = {
        {"0", 0, false},  {"1234", 1234, false}, {"abc", -1, true},
        {"-3", -1, true}, {"12x", -1, true},     {"9999999999999999999", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        environment = {{"GAMELAYER_REPLAY_STOP", c.value}};
        std::string problems;
        EXPECT_EQ(Read(&problems).replayStop, c.stop);
        if (c.named)
            EXPECT_EQ(problems, std::string("platform: GAMELAYER_REPLAY_STOP: \"") + c.value +
                                    "\" is not a frame number, 0 or more; using none (the replay "
                                    "runs to its end)\n");
        else
            EXPECT_EQ(problems, "");
    }
    environment.clear();
    WriteIni("replay_stop=5\n");  // not a key of the file
    std::string problems;
    EXPECT_EQ(Read(&problems).replayStop, -1);
    EXPECT_NE(problems.find("unknown setting \"replay_stop\""), std::string::npos) << problems;
}

// The process's own settings come from its environment and the working directory's file,
// with problems on standard error, and are read again after a platform reset.
TEST_F(SettingsTest, CurrentReadsTheWorkingDirectoryAndStandardError)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(directory.c_str()), 0);
    WriteIni("scale=smooth\nmax_fps=many\n");
    unsetenv("GAMELAYER_SCALE");
    unsetenv("GAMELAYER_MAX_FPS");
    setenv("GAMELAYER_RENDERER", "software", 1);
    platform_testing::Reset();
    ::testing::internal::CaptureStderr();
    Settings s = platform_common::settings::Current();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.scale, Scale::Smooth);
    EXPECT_EQ(s.renderer, Renderer::Software);
    EXPECT_EQ(s.maxFps, 0);
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find("max_fps \"many\""), std::string::npos) << err;

    // Read once: a changed file is seen only after a reset.
    WriteIni("scale=integer\n");
    EXPECT_EQ(platform_common::settings::Current().scale, Scale::Smooth);
    platform_testing::Reset();
    EXPECT_EQ(platform_common::settings::Current().scale, Scale::Integer);

    unsetenv("GAMELAYER_RENDERER");
    ASSERT_EQ(chdir(previous), 0);
    platform_testing::Reset();
}

// A GAMELAYER_ variable that is no setting (a misspelt one) is named, as an unknown key is.
TEST_F(SettingsTest, CurrentNamesAnUnknownVariable)
{
    setenv("GAMELAYER_FULLSCREEN", "1", 1);
    platform_testing::Reset();
    ::testing::internal::CaptureStderr();
    platform_common::settings::Current();
    std::string err = ::testing::internal::GetCapturedStderr();
    unsetenv("GAMELAYER_FULLSCREEN");
    platform_testing::Reset();
    EXPECT_EQ(
        err,
        "platform: GAMELAYER_FULLSCREEN: unknown setting (known: GAMELAYER_WINDOWED, "
        "GAMELAYER_SCALE, "
        "GAMELAYER_RENDERER, GAMELAYER_MAX_FPS, GAMELAYER_VSYNC, GAMELAYER_CPU, GAMELAYER_RECORD, "
        "GAMELAYER_REPLAY, GAMELAYER_SOUNDFONT, GAMELAYER_SOUND_FILE, GAMELAYER_REPLAY_STOP); "
        "ignored\n");
}

}  // namespace
