// The browser's side of the glue where there is no browser: the program's thread is its own.
#include "sdl/video_glue.h"

#include <chrono>
#include <thread>

namespace platform_sdl::video {

bool InBrowser() { return false; }
void GiveBrowserControl() {}
void WaitForDisplayRefresh() {}
void SleepInBrowser(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
void SetBrowserHints() {}
void FramePresented() {}
void RequestPageFullscreen(bool) {}
bool PageFullscreenSize(int*, int*) { return false; }
void NoteMessageBox(const char*, const char*, bool) {}
bool BrowserHasAudio() { return false; }

}  // namespace platform_sdl::video
