// SDL's start and the session bus: where no bus is known and no dbus-launch could start one,
// SDL starts without trying (and the environment is left as it was); where a dbus-launch is
// on PATH, libdbus still runs it. Each case starts SDL afresh in a child process of its own
// (SDL tries the bus once a process; the child runs the case again from its start, with a
// folder of its own, and cleans up after itself), on the X11 driver: SDL tries the bus as that
// starts. Skipped without an X display.
#include "sdl/start_sdl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class StartSdl : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        char pattern[] = "/tmp/start_sdl.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        marker = folder + "/launched";
    }
    void TearDown() override
    {
        if (folder.empty()) return;
        std::remove(marker.c_str());
        std::remove((folder + "/dbus-launch").c_str());
        rmdir(folder.c_str());
    }
    // A dbus-launch that notes it ran and fails, as one without a bus to start would.
    void PlantDbusLaunch() const
    {
        const std::string path = folder + "/dbus-launch";
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\n: >'%s'\nexit 1\n", marker.c_str());
        std::fclose(f);
        ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    }
    // The child's environment: no bus known, PATH only the test's folder.
    void Isolate() const
    {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("XDG_RUNTIME_DIR");
        setenv("PATH", folder.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    bool Launched() const { return access(marker.c_str(), F_OK) == 0; }

    std::string folder, marker;
};

TEST_F(StartSdl, WithoutDbusLaunchVideoStartsAndTheEnvironmentStaysAsItWas)
{
    EXPECT_EXIT(
        {
            Isolate();
            const int started = platform_sdl::start::InitSubSystem(SDL_INIT_VIDEO);
            const bool unchanged = std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr;
            const bool launched = Launched();
            TearDown();
            std::_Exit(started == 0 && unchanged && !launched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(StartSdl, ADbusLaunchOnPathIsStillRun)
{
    if (access("/usr/bin/dbus-launch", X_OK) == 0)
        GTEST_SKIP() << "libdbus runs /usr/bin/dbus-launch before any on PATH";
    PlantDbusLaunch();
    EXPECT_EXIT(
        {
            Isolate();
            const int started = platform_sdl::start::InitSubSystem(SDL_INIT_VIDEO);
            const bool launched = Launched();
            TearDown();
            std::_Exit(started != 0 ? 2 : launched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "exit code 1: SDL's start did not run the dbus-launch on PATH";
}

}  // namespace
