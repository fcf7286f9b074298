// Frame pacing for the max_fps setting: each present waits for a deadline one period after
// the last one, so the rate is the setting's own (60 gives 60.0 a second, not 1000/16). A
// replay is not paced. In the browser every present gives the page its turn: at its next
// display refresh under vsync, else after the deadline or at once.
#include "sdl/video_glue.h"
#include "sdl/sdl_internal.h"

#include "common/hooks.h"
#include "common/settings.h"
#include "common/state.h"
#include "replay/replay.h"

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Pace {
    Clock::time_point deadline{};
};

Pace& State() { return platform_common::KeptState<Pace>(); }

void ResetPacing() { State().deadline = Clock::time_point{}; }

const int kRegistered = (platform_common::hooks::OnReset(ResetPacing), 0);

}  // namespace

namespace platform_sdl::video {

void PaceFrame()
{
    const platform_common::settings::Settings& settings = platform_common::settings::Current();
    const int fps = settings.maxFps;
    const bool replaying = platform_replay::Replaying();
    if (InBrowser() && settings.vsync && !replaying) WaitForDisplayRefresh();
    if (fps <= 0 || replaying) {  // a replay runs at full speed
        GiveBrowserControl();
        return;
    }
    const Clock::duration period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1000000000LL / fps));
    Clock::time_point now = Clock::now();
    // A frame later than a whole period (the first, or one after a stall) starts the count
    // afresh instead of rushing the frames it missed.
    if (State().deadline == Clock::time_point{} || now > State().deadline + period)
        State().deadline = now;
    else if (now < State().deadline && InBrowser())
        SleepInBrowser(static_cast<int>(
            std::chrono::ceil<std::chrono::milliseconds>(State().deadline - now).count()));
    else if (now < State().deadline)
        std::this_thread::sleep_until(State().deadline);
    else
        GiveBrowserControl();
    State().deadline += period;
}

}  // namespace platform_sdl::video
