// The thread's one message queue: posted and input messages, the quit flag, timers, the key
// state GetKeyState reads as input messages are retrieved, and TranslateMessage's characters
// for the key presses SDL delivered text for.
#include "sdl/video_glue.h"
#include "user32/user32_glue.h"
#include "user32/user32_internal.h"

#include "common/hooks.h"
#include "common/state.h"
#include "replay/replay.h"

#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <deque>
#include <iterator>
#include <mutex>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

struct Entry {
    MSG msg;
    bool input;       // came from the event path (Windows' input queue)
    uint64_t serial;  // key presses: identifies the press the SDL text belongs to
    std::string text;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    DWORD due;
};

// The key press PeekMessageA removed last, for TranslateMessage.
struct RemovedKey {
    uint64_t serial = 0;
    MSG msg{};
    std::string text;
    bool translated = false;
};

struct Queue {
    std::deque<Entry> queue;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    uint64_t nextSerial = 1;
    uint64_t textTarget = 0;  // the latest key press queued by the event path
    RemovedKey removedKey = {};
    POINT mouse{0, 0};
    UINT_PTR nextThreadTimer = 0x7F00;
    BYTE keyState[256] = {};
};

Queue& State() { return platform_common::KeptState<Queue>(); }

void ResetQueue()
{
    State().queue.clear();
    State().timers.clear();
    State().quit = false;
    State().quitCode = 0;
    State().textTarget = 0;
    State().removedKey = RemovedKey();
    State().mouse = POINT{0, 0};
    std::fill(std::begin(State().keyState), std::end(State().keyState), BYTE{0});
}

const int kRegistered = (platform_common::hooks::OnReset(ResetQueue), 0);

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    msg.pt = State().mouse;
    return msg;
}

bool IsKeyPress(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

// Whether a message passes PeekMessageA's window filter and range.
bool Matches(const MSG& msg, HWND hwnd, UINT first, UINT last)
{
    if (hwnd == reinterpret_cast<HWND>(-1)) {
        if (msg.hwnd) return false;
    } else if (hwnd && msg.hwnd != hwnd) {
        return false;
    }
    if (first == 0 && last == 0) return true;
    return msg.message >= first && msg.message <= last;
}

// Characters go before any input still queued, as Windows' posted messages precede input.
void QueueCharacters(HWND hwnd, UINT message, const std::string& chars, LPARAM lParam)
{
    auto at = State().queue.begin();
    while (at != State().queue.end() && !at->input) ++at;
    for (unsigned char c : chars) {
        at = State().queue.insert(at, Entry{MakeMsg(hwnd, message, c, lParam), false, 0, {}});
        ++at;
    }
}

// The control character Windows gives for a key without text (Escape, Return, Backspace,
// Tab, Ctrl+letter), or 0.
unsigned char ControlCharacter(WPARAM vkey)
{
    switch (vkey) {
    case VK_ESCAPE: return 0x1B;
    case VK_RETURN: return 0x0D;
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    default: break;
    }
    // The thread's key state, as the messages taken so far tell it (what TranslateMessage reads).
    bool ctrl = platform_user32::KeyStateOf(VK_CONTROL) & 0x80,
         alt = platform_user32::KeyStateOf(VK_MENU) & 0x80;
    if (ctrl && !alt && vkey >= 'A' && vkey <= 'Z')
        return static_cast<unsigned char>(vkey - 'A' + 1);
    return 0;
}

bool TimerDue(const Timer& timer, DWORD now) { return static_cast<int32_t>(now - timer.due) >= 0; }

void SetKey(int vkey, bool down)
{
    BYTE& state = State().keyState[vkey & 0xFF];
    if (down && !(state & 0x80)) state ^= 0x01;  // each press toggles
    state = static_cast<BYTE>(down ? state | 0x80 : state & ~0x80);
}

// The thread's key state follows the input messages as they are retrieved, as on Windows:
// keys with their left or right variant (by scan code and extended flag), and mouse buttons.
void TrackKeyState(const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        int vkey = static_cast<int>(msg.wParam & 0xFF);
        bool extended = (msg.lParam >> 24) & 1;
        unsigned scan = (msg.lParam >> 16) & 0xFF;
        int side = 0, left = 0, right = 0;
        if (vkey == VK_SHIFT)
            side = scan == 0x36 ? VK_RSHIFT : VK_LSHIFT, left = VK_LSHIFT, right = VK_RSHIFT;
        if (vkey == VK_CONTROL)
            side = extended ? VK_RCONTROL : VK_LCONTROL, left = VK_LCONTROL, right = VK_RCONTROL;
        if (vkey == VK_MENU)
            side = extended ? VK_RMENU : VK_LMENU, left = VK_LMENU, right = VK_RMENU;
        if (!side) {
            SetKey(vkey, down);
            break;
        }
        SetKey(side, down);
        SetKey(vkey, ((State().keyState[left] | State().keyState[right]) & 0x80) != 0);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: SetKey(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: SetKey(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: SetKey(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: SetKey(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: SetKey(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: SetKey(VK_MBUTTON, false); break;
    default: break;
    }
}

bool IsPointerMessage(UINT message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

}  // namespace

namespace platform_user32 {

void PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    platform_replay::RecordInputMessage(hwnd, message, wParam, lParam);
    if (IsPointerMessage(message)) {
        POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(hwnd, &screen);
        NotePointer(screen);
    }
    if (message == WM_MOUSEMOVE && !State().queue.empty()) {
        Entry& last = State().queue.back();
        if (last.input && last.msg.message == WM_MOUSEMOVE && last.msg.hwnd == hwnd &&
            last.msg.wParam == wParam) {
            last.msg = MakeMsg(hwnd, message, wParam, lParam);
            return;
        }
    }
    uint64_t serial = 0;
    if (IsKeyPress(message)) serial = State().textTarget = State().nextSerial++;
    State().queue.push_back(Entry{MakeMsg(hwnd, message, wParam, lParam), true, serial, {}});
}

void AttachKeyText(const std::string& text)
{
    if (text.empty()) return;
    platform_replay::RecordKeyText(text);
    if (State().textTarget) {
        for (auto& entry : State().queue) {
            if (entry.serial == State().textTarget) {
                entry.text += text;
                return;
            }
        }
        if (State().removedKey.serial == State().textTarget) {
            if (!State().removedKey.translated) {
                State().removedKey.text += text;
                return;
            }
            const MSG& key = State().removedKey.msg;
            QueueCharacters(key.hwnd, key.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, text,
                            key.lParam);
            return;
        }
    }
    // Text no key press is waiting for (an input method's, say): characters of their own.
    HWND hwnd = CurrentWindow();
    if (!hwnd) return;
    for (unsigned char c : text)
        State().queue.push_back(Entry{MakeMsg(hwnd, WM_CHAR, c, 1), true, 0, {}});
}

bool IsQueued(HWND hwnd, UINT message)
{
    for (const auto& entry : State().queue)
        if (entry.msg.hwnd == hwnd && entry.msg.message == message) return true;
    return false;
}

void KillWindowTimers(HWND hwnd)
{
    for (size_t i = State().timers.size(); i-- > 0;)
        if (State().timers[i].hwnd == hwnd)
            State().timers.erase(State().timers.begin() + static_cast<long>(i));
}

bool QuitPending() { return State().quit; }

POINT LastMousePosition() { return State().mouse; }

BYTE KeyStateOf(int vkey) { return vkey > 0 && vkey <= 0xFF ? State().keyState[vkey] : 0; }

void SetLastMousePosition(POINT point)
{
    platform_replay::RecordMousePosition(point);
    State().mouse = point;
}

}  // namespace platform_user32

namespace {

constexpr int kIdleWaitMs = 10;

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) || message == WM_MOUSEWHEEL ||
           message == WM_MOUSEHWHEEL;
}

// As a mouse message is taken from the queue its window is asked what lies under the pointer
// (WM_NCHITTEST) and to set the cursor for it (WM_SETCURSOR), as Windows asks.
void SendHitTest(const MSG& msg)
{
    if (!IsWindow(msg.hwnd)) return;
    POINT screen{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    if (msg.message != WM_MOUSEWHEEL && msg.message != WM_MOUSEHWHEEL)
        ClientToScreen(msg.hwnd, &screen);
    LRESULT hit = SendMessageA(msg.hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (IsWindow(msg.hwnd))
        SendMessageA(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd),
                     MAKELPARAM(static_cast<WORD>(hit), msg.message));
}

// No window of the program is active, or the active one is minimised.
bool Idle()
{
    platform_user32::Window* active = platform_user32::FindWindow(platform_user32::ActiveWindow());
    return !active || active->minimized;
}

// How long an idle PeekMessageA may wait: briefly, not past the next timer, not at all while
// a message it would take is queued. The machine's clock is read, not timeGetTime: the wait
// is no call of the program's and leaves nothing in a recording.
int IdleWait(HWND hwnd, UINT filterMin, UINT filterMax)
{
    for (const auto& entry : State().queue)
        if (Matches(entry.msg, hwnd, filterMin, filterMax)) return 0;
    if (State().quit || platform_user32::EndRequested() || platform_user32::WindowToPaint(nullptr))
        return 0;  // nor while a signal asks to close, nor while a window waits for WM_PAINT
    timespec clock{};
    clock_gettime(CLOCK_MONOTONIC, &clock);
    DWORD now = static_cast<DWORD>(static_cast<uint64_t>(clock.tv_sec) * 1000u +
                                   static_cast<uint64_t>(clock.tv_nsec) / 1000000u);
    int wait = kIdleWaitMs;
    for (const auto& timer : State().timers) {
        int left = static_cast<int32_t>(timer.due - now);
        if (left < wait) wait = left < 0 ? 0 : left;
    }
    return wait;
}

}  // namespace

// Messages posted from other threads (winmm's callbacks on the audio thread, a game's own
// threads): the queue belongs to the main thread, so they wait here, under a lock, until its
// next PeekMessageA takes them in.
namespace {

struct Inbox {
    std::mutex lock;
    std::vector<MSG> posted;
    std::atomic<bool> waiting{false};
};

Inbox& Posted() { return platform_common::KeptState<Inbox>(); }

// Static initialisation runs on the program's main thread, whose queue this is.
const std::thread::id kMainThread = std::this_thread::get_id();

bool OnMainThread() { return std::this_thread::get_id() == kMainThread; }

void TakePosted()
{
    Inbox& inbox = Posted();
    if (!inbox.waiting.load(std::memory_order_acquire)) return;
    std::vector<MSG> posted;
    {
        std::lock_guard<std::mutex> hold(inbox.lock);
        posted.swap(inbox.posted);
        inbox.waiting = false;
    }
    for (const MSG& msg : posted)
        if (!msg.hwnd || IsWindow(msg.hwnd)) State().queue.push_back(Entry{msg, false, 0, {}});
}

}  // namespace

// While the program is idle, an empty queue first waits briefly for the next event: a game
// polling in a loop sees the same messages, and the core rests.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg)
{
    if (!msg) return FALSE;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    TakePosted();
    if (Idle() && !platform_replay::Replaying()) {
        int wait = IdleWait(hwnd, filterMin, filterMax);
        if (wait > 0) platform_sdl::video::WaitForEvent(wait);
    }
    // A replay delivers the recorded input of this pass instead of the machine's.
    platform_user32::ConnectGlue();
    if (!platform_replay::Pass()) {
        platform_replay::LiveInput live;
        platform_sdl::video::PumpEvents();
        // SIGTERM or SIGHUP: every top-level window is asked to close, as Windows asks them
        // when the session ends or the program is closed from outside.
        if (platform_user32::TakeEndRequest())
            for (HWND window : platform_user32::TopLevelWindows())
                if (!platform_user32::IsQueued(window, WM_CLOSE))
                    platform_user32::PostInputMessage(window, WM_CLOSE, 0, 0);
    }
    bool remove = removeMsg & PM_REMOVE;

    for (auto it = State().queue.begin(); it != State().queue.end(); ++it) {
        if (!Matches(it->msg, hwnd, filterMin, filterMax)) continue;
        *msg = it->msg;
        if (remove) {
            bool mouse = it->input && IsMouseMessage(it->msg.message);
            if (it->input) TrackKeyState(it->msg);
            if (it->serial) {
                State().removedKey.serial = it->serial;
                State().removedKey.msg = it->msg;
                State().removedKey.text = it->text;
                State().removedKey.translated = false;
            }
            State().queue.erase(it);
            if (mouse) SendHitTest(*msg);
        }
        return TRUE;
    }
    // The quit message belongs to no window, and passes every window filter and range.
    if (State().quit) {
        *msg = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(State().quitCode), 0);
        if (remove) State().quit = false;
        return TRUE;
    }
    // WM_PAINT stays until the window's update region is validated.
    if (HWND paint =
            platform_user32::WindowToPaint(hwnd == reinterpret_cast<HWND>(-1) ? nullptr : hwnd)) {
        MSG candidate = MakeMsg(paint, WM_PAINT, 0, 0);
        if (hwnd != reinterpret_cast<HWND>(-1) && Matches(candidate, hwnd, filterMin, filterMax)) {
            *msg = candidate;
            return TRUE;
        }
    }
    DWORD now = timeGetTime();
    for (auto& timer : State().timers) {
        if (!TimerDue(timer, now)) continue;
        MSG candidate =
            MakeMsg(timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc));
        if (!Matches(candidate, hwnd, filterMin, filterMax)) continue;
        *msg = candidate;
        if (remove) timer.due = now + timer.elapse;
        return TRUE;
    }
    platform_sdl::video::GiveBrowserControl();  // the page's turn (nothing outside a browser)
    return FALSE;
}

// Waits for the next message: -1 for a bad window, 0 for WM_QUIT, else TRUE.
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg || (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd))) {
        SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_NOACCESS);
        return -1;
    }
    while (!PeekMessageA(msg, hwnd, filterMin, filterMax, PM_REMOVE)) {
        if (platform_replay::Replaying()) continue;
        int wait = IdleWait(hwnd, filterMin, filterMax);
        if (wait > 0) platform_sdl::video::WaitForEvent(wait);
    }
    return msg->message != WM_QUIT;
}

// Returns once a message is queued (or a timer is due).
BOOL WINAPI WaitMessage()
{
    MSG msg;
    while (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (platform_replay::Replaying()) continue;
        int wait = IdleWait(nullptr, 0, 0);
        if (wait > 0) platform_sdl::video::WaitForEvent(wait);
    }
    return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG* msg)
{
    if (!msg) return FALSE;
    UINT message = msg->message;
    if (message == WM_KEYUP || message == WM_SYSKEYUP) return TRUE;
    if (!IsKeyPress(message)) return FALSE;

    std::string chars;
    if (State().removedKey.serial && !State().removedKey.translated &&
        State().removedKey.msg.hwnd == msg->hwnd && State().removedKey.msg.message == message &&
        State().removedKey.msg.wParam == msg->wParam &&
        State().removedKey.msg.lParam == msg->lParam) {
        State().removedKey.translated = true;
        chars = State().removedKey.text;
    }
    if (chars.empty()) {
        unsigned char control = ControlCharacter(msg->wParam);
        if (control) chars.assign(1, static_cast<char>(control));
    }
    QueueCharacters(msg->hwnd, message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, chars, msg->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg)
{
    if (!msg || !msg->hwnd) return 0;
    platform_user32::Window* window = platform_user32::FindWindow(msg->hwnd);
    if (!window) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a timer procedure that is really registered for this timer gets called.
        for (const auto& timer : State().timers) {
            if (timer.hwnd == msg->hwnd && timer.id == msg->wParam &&
                reinterpret_cast<LPARAM>(timer.proc) == msg->lParam) {
                TIMERPROC proc = timer.proc;
                proc(msg->hwnd, WM_TIMER, msg->wParam, timeGetTime());
                return 0;
            }
        }
        return 0;
    }
    WNDPROC proc = window->proc;
    return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!OnMainThread()) {
        // The window is checked when the main thread takes the message in.
        Inbox& inbox = Posted();
        std::lock_guard<std::mutex> hold(inbox.lock);
        inbox.posted.push_back(MakeMsg(hwnd, message, wParam, lParam));
        inbox.waiting.store(true, std::memory_order_release);
        return TRUE;
    }
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    State().queue.push_back(Entry{MakeMsg(hwnd, message, wParam, lParam), false, 0, {}});
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode)
{
    State().quit = true;
    State().quitCode = exitCode;
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Windows keeps periods between USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM.
    if (elapse < 10) elapse = 10;
    if (elapse > 0x7FFFFFFF) elapse = 0x7FFFFFFF;
    DWORD due = timeGetTime() + elapse;
    if (!hwnd) {
        for (auto& timer : State().timers) {
            if (!timer.hwnd && timer.id == id && id) {
                timer = Timer{nullptr, id, elapse, proc, due};
                return id;
            }
        }
        id = State().nextThreadTimer++;
        State().timers.push_back(Timer{nullptr, id, elapse, proc, due});
        return id;
    }
    for (auto& timer : State().timers) {
        if (timer.hwnd == hwnd && timer.id == id) {
            timer = Timer{hwnd, id, elapse, proc, due};
            return id ? id : 1;
        }
    }
    State().timers.push_back(Timer{hwnd, id, elapse, proc, due});
    return id ? id : 1;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id)
{
    for (size_t i = 0; i < State().timers.size(); ++i) {
        if (State().timers[i].hwnd == hwnd && State().timers[i].id == id) {
            State().timers.erase(State().timers.begin() + static_cast<long>(i));
            return TRUE;
        }
    }
    return FALSE;
}

SHORT WINAPI GetKeyState(int vkey)
{
    BYTE state = platform_user32::KeyStateOf(vkey);
    auto live = static_cast<uint16_t>((state & 0x80 ? 0xFF80 : 0) | (state & 0x01));
    return static_cast<SHORT>(platform_replay::Value(platform_replay::Call::GetKeyState,
                                                     static_cast<uint32_t>(vkey), live));
}
