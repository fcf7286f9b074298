// The browser's side of the glue (emscripten with Asyncify): the program's loop stays its own
// and gives the page control where Windows would let other programs run. A turn goes through
// a message channel, which the browser does not clamp as it clamps setTimeout(0) to 4 ms.
#include "sdl/audio_glue.h"
#include "sdl/video_glue.h"

#include <SDL.h>
#include <emscripten.h>

extern "C" void gamelayer_keep_audio_functions();  // browser_library.js

namespace {

// The JavaScript below has no arrow functions: clang-format would split their "=>".

// The page's record of the run (window.gamelayer, page.js): frames, and the time the program
// had the page's thread between them.
EM_JS(void, NoteFrame, (), {
    // Set once the browser has painted the first frame (its rendering step runs the callback).
    if (typeof Module.firstFramePainted == "undefined") {
        Module.firstFramePainted = false;
        requestAnimationFrame(function() { Module.firstFramePainted = true; });
    }
    const page = typeof window == "object" ? window.gamelayer : null;
    if (!page) return;
    const now = performance.now();
    if (page.frames == 0)
        page.firstFrameMs = now;
    else if (page.work.length < 100000)
        page.work.push(now - page.lastFrameMs - page.waitedMs);
    page.frames++;
    page.lastFrameMs = now;
    page.waitedMs = 0;
});

EM_ASYNC_JS(void, AwaitTurn, (), {
    const start = performance.now();
    await new Promise(function(resolve) {
        const channel = new MessageChannel();
        channel.port1.onmessage = function() { resolve(); };
        channel.port2.postMessage(0);
    });
    if (typeof window == "object" && window.gamelayer)
        window.gamelayer.waitedMs += performance.now() - start;
});

EM_ASYNC_JS(void, AwaitAnimationFrame, (), {
    const start = performance.now();
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
    if (typeof window == "object" && window.gamelayer)
        window.gamelayer.waitedMs += performance.now() - start;
});

EM_ASYNC_JS(void, AwaitSleep, (int milliseconds), {
    const start = performance.now();
    await new Promise(function(resolve) { setTimeout(resolve, milliseconds); });
    if (typeof window == "object" && window.gamelayer)
        window.gamelayer.waitedMs += performance.now() - start;
});

EM_JS(void, AskForFullscreen, (int on), {
    const canvas = Module.canvas;
    const full = document.fullscreenElement;
    if (on && full != canvas) {
        canvas.requestFullscreen().catch(
            function(e) { console.warn("page: full screen refused: " + e); });
    } else if (!on && full) {
        document.exitFullscreen().catch(function(e){});
    }
});

// In full screen the page's style sizes the canvas to the screen; its pixels are that size
// in the device's pixels.
EM_JS(int, FullscreenSize, (int* width, int* height), {
    const canvas = Module.canvas;
    if (typeof document != "object" || document.fullscreenElement != canvas) return 0;
    const ratio = window.devicePixelRatio || 1;
    HEAP32[width >> 2] = Math.round(canvas.clientWidth * ratio);
    HEAP32[height >> 2] = Math.round(canvas.clientHeight * ratio);
    return 1;
});

// True once the first frame is painted; two seconds into the page also for a program that
// draws none.
EM_JS(int, FirstFramePainted, (),
      { return Module.firstFramePainted || performance.now() > 2000 ? 1 : 0; });

EM_JS(int, HasAudio, (), {
    return typeof window == "object" && !!(window.AudioContext || window.webkitAudioContext);
});

EM_JS(void, TellMessageBox, (const char* caption, const char* text, int open), {
    const page = typeof window == "object" ? window.gamelayer : null;
    if (!page) return;
    if (open) page.messageBoxes.push({caption : UTF8ToString(caption), text : UTF8ToString(text)});
    page.messageBoxOpen = !!open;
});

// The sound device waits until the first frame is on the screen (audio_sdl.cpp says why).
void StartSoundAfterFirstFrame()
{
    if (FirstFramePainted()) platform_sdl::audio::StartDeferredDevice();
}

}  // namespace

namespace platform_sdl::video {

bool InBrowser() { return true; }

void GiveBrowserControl()
{
    StartSoundAfterFirstFrame();
    AwaitTurn();
}

void WaitForDisplayRefresh() { AwaitAnimationFrame(); }

void SleepInBrowser(int milliseconds)
{
    StartSoundAfterFirstFrame();
    AwaitSleep(milliseconds > 0 ? milliseconds : 0);
}

void FramePresented()
{
    StartSoundAfterFirstFrame();
    NoteFrame();
}

bool BrowserHasAudio() { return HasAudio() != 0; }

void NoteMessageBox(const char* captionUtf8, const char* textUtf8, bool open)
{
    TellMessageBox(captionUtf8, textUtf8, open ? 1 : 0);
}

void RequestPageFullscreen(bool on) { AskForFullscreen(on ? 1 : 0); }

bool PageFullscreenSize(int* width, int* height)
{
    return FullscreenSize(width, height) && *width > 0 && *height > 0;
}

void SetBrowserHints()
{
    // SDL's present would yield itself through setTimeout(0); the loop yields instead.
    SDL_SetHintWithPriority(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0", SDL_HINT_DEFAULT);
    gamelayer_keep_audio_functions();
}

}  // namespace platform_sdl::video
