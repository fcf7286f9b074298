// The record and replay session: the recorder writes records as they come and flushes them
// once a pass, so a crash leaves a recording up to the crash; the replayer reads the file as
// a stream and answers calls from it in order.
#include "replay/replay.h"

#include "common/hooks.h"
#include "common/settings.h"
#include "common/program.h"
#include "common/state.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform_replay {

namespace {

enum class Mode { Unknown, Off, Record, Replay };

// A record read from the recording, holding its own payload (the reader's buffer moves on).
struct Held {
    Record record;
    std::string payload;

    void Take(const Record& from)
    {
        record = from;
        payload.assign(reinterpret_cast<const char*>(from.payload), from.size);
    }
    Record Get() const
    {
        Record out = record;
        out.payload = reinterpret_cast<const unsigned char*>(payload.data());
        return out;
    }
};

struct Session {
    Mode mode = Mode::Unknown;
    bool applying = false;  // delivering recorded events: no nested delivery
    bool live = false;      // the live event path is running: its effects are recorded
    uint64_t frame = 0;

    // Recording.
    int out = -1;
    std::string outPath;
    std::string pending;  // records not yet written

    // Replay.
    int in = -1;
    std::unique_ptr<Reader> reader;
    Held next;
    Held answer;  // the call's answer last given, whose payload the record given points into
    Reader::Status status = Reader::Status::End;
    std::string path;
    const platform_replay::InputSink* sink = nullptr;  // where replayed input events go
    long long stopFrame = -1;
};

Session& State() { return platform_common::KeptState<Session>(); }

std::string ProgramName()
{
    const std::string path = platform_common::ProgramPath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void Fail(int code, const std::string& line)
{
    std::fprintf(stderr, "replay: %s\n", line.c_str());
    std::fflush(stderr);
    _exit(code);
}

void Advance()
{
    Record record;
    State().status = State().reader->Next(&record);
    if (State().status == Reader::Status::Record) State().next.Take(record);
}

// Writes all of `data`; false with errno set where a write fails. A pipe whose reader has gone
// raises SIGPIPE, and a file past the size limit SIGXFSZ, whose defaults end the program: both
// are blocked around the write, and one this write raised is taken back before they are
// unblocked, so that a handler or disposition of the game's own sees nothing of it.
bool WriteAll(int fd, const char* data, size_t size)
{
    sigset_t faults, old, pending;
    sigemptyset(&faults);
    sigaddset(&faults, SIGPIPE);
    sigaddset(&faults, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &faults, &old);
    sigemptyset(&pending);
    sigpending(&pending);
    bool ok = true;
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            ok = false;
            break;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    int error = errno;
    for (int signal : {SIGPIPE, SIGXFSZ}) {
        if (ok || sigismember(&pending, signal)) continue;  // pending before: not this write's
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        timespec now{};
        while (sigtimedwait(&one, nullptr, &now) < 0 && errno == EINTR) {}
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return ok;
}

// A write of the recording failed: said once, and the run goes on without recording.
void LoseRecording(const std::string& then)
{
    std::fprintf(stderr, "record: cannot write %s (%s)%s\n", State().outPath.c_str(),
                 std::strerror(errno), then.c_str());
    std::fflush(stderr);
    close(State().out);
    State().out = -1;
    State().pending.clear();
    State().mode = Mode::Off;
}

void StartRecording(const std::string& path)
{
    State().mode = Mode::Off;
    State().outPath = path;
    // Opened without blocking: a FIFO with no reader fails at once (ENXIO) instead of holding
    // up the start; one with a reader is written as a file is, waiting for the reader.
    State().out =
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (State().out < 0) {
        int error = errno;
        struct stat info {};
        if (error == ENXIO && stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
            std::fprintf(stderr, "record: %s is a FIFO with no reader; running without recording\n",
                         path.c_str());
        else
            std::fprintf(stderr, "record: cannot write %s (%s); running without recording\n",
                         path.c_str(), std::strerror(error));
        return;
    }
    int flags = fcntl(State().out, F_GETFL);
    if (flags >= 0) fcntl(State().out, F_SETFL, flags & ~O_NONBLOCK);
    std::string program = ProgramName();
    std::string header(kMagic, sizeof kMagic);
    PutU32(header, kVersion);
    PutU16(header, static_cast<uint16_t>(program.size()));
    header += program;
    State().mode = Mode::Record;
    if (!WriteAll(State().out, header.data(), header.size()))
        LoseRecording("; running without recording");
}

void StartReplay(const std::string& path)
{
    State().path = path;
    // Opened without blocking, so that a FIFO cannot hold up the start; only a file will do.
    State().in = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (State().in < 0) Fail(2, "cannot read " + path + " (" + std::strerror(errno) + ")");
    struct stat info {};
    if (fstat(State().in, &info) != 0)
        Fail(2, "cannot read " + path + " (" + std::strerror(errno) + ")");
    if (!S_ISREG(info.st_mode)) Fail(2, path + " is not a regular file; refused");
    int flags = fcntl(State().in, F_GETFL);
    if (flags >= 0) fcntl(State().in, F_SETFL, flags & ~O_NONBLOCK);
    State().reader = std::make_unique<Reader>(State().in);
    std::string program, error;
    if (!State().reader->ReadHeader(&program, &error)) Fail(2, path + " is " + error + "; refused");
    std::string self = ProgramName();
    if (program != self)
        Fail(2, path + " records the program \"" + program + "\", not \"" + self + "\"; refused");
    State().stopFrame = platform_common::settings::Current().replayStop;
    State().mode = Mode::Replay;
    Advance();
}

Mode CurrentMode()
{
    if (State().mode == Mode::Unknown) {
        State().mode = Mode::Off;
        const platform_common::settings::Settings& settings = platform_common::settings::Current();
        if (!settings.replay.empty())
            StartReplay(settings.replay);
        else if (!settings.record.empty())
            StartRecording(settings.record);
    }
    return State().mode;
}

void Write(Tag tag, uint8_t kind, uint32_t argument, const void* payload, size_t size)
{
    State().pending += static_cast<char>(tag);
    State().pending += static_cast<char>(kind);
    PutU32(State().pending, argument);
    PutU16(State().pending, static_cast<uint16_t>(size));
    State().pending.append(static_cast<const char*>(payload), size);
}

void Flush()
{
    if (State().out < 0 || State().pending.empty()) return;
    if (!WriteAll(State().out, State().pending.data(), State().pending.size())) {
        LoseRecording(" at frame " + std::to_string(State().frame) +
                      "; running on without recording");
        return;
    }
    State().pending.clear();
}

std::string Frame() { return "frame " + std::to_string(State().frame); }

[[noreturn]] void Diverged(const std::string& wanted)
{
    if (State().status == Reader::Status::Failed)
        Fail(3, "cannot read " + State().path + " on at " + Frame() + " (" +
                    std::strerror(State().reader->Error()) + "): stopped before " + wanted);
    if (State().status == Reader::Status::Cut)
        Fail(3, State().path + " ends at " + Frame() + ", cut short or damaged: stopped before " +
                    wanted);
    if (State().status == Reader::Status::End)
        Fail(3, State().path + " ends at " + Frame() +
                    " without the program's end: stopped before " + wanted);
    if (State().next.record.tag == kEnd)
        Fail(2, Frame() + ": the program goes on with " + wanted + " where the recorded run ended");
    Fail(2, Frame() + ": the program calls " + wanted + " where the recording has " +
                Describe(State().next.Get()));
}

std::string Wanted(Call call, uint32_t argument)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s(0x%X)", CallName(static_cast<uint8_t>(call)), argument);
    return text;
}

void DeliverEvent(const Record& event)
{
    if (!State().sink) return;
    const unsigned char* p = event.payload;
    auto hwndAt = [&](size_t at) {
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(ReadU64(p + at)));
    };
    switch (static_cast<Event>(event.kind)) {
    case Event::InputMessage:
        if (event.size != 28) break;
        State().sink->message(hwndAt(0), ReadU32(p + 8), static_cast<WPARAM>(ReadU64(p + 12)),
                              static_cast<LPARAM>(ReadU64(p + 20)));
        return;
    case Event::KeyText:
        State().sink->keyText(std::string(reinterpret_cast<const char*>(p), event.size));
        return;
    case Event::MousePosition:
        if (event.size != 8) break;
        State().sink->mousePosition(
            POINT{static_cast<int32_t>(ReadU32(p)), static_cast<int32_t>(ReadU32(p + 4))});
        return;
    case Event::Minimized:
        if (event.size != 8) break;
        State().sink->minimized(hwndAt(0), event.argument != 0);
        return;
    case Event::Active:
        if (event.size != 8) break;
        State().sink->active(hwndAt(0));
        return;
    case Event::SurfacesLost:
        if (event.size != 8) break;
        State().sink->surfacesLost(hwndAt(0), event.argument != 0);
        return;
    }
    Fail(3, State().path + " is damaged at " + Frame() + ": " + Describe(event));
}

// Delivers the events that come next in the recording.
void DeliverEvents()
{
    if (State().applying) return;
    State().applying = true;
    while (State().status == Reader::Status::Record && State().next.record.tag == kEvent) {
        Held event = State().next;
        Advance();
        DeliverEvent(event.Get());
    }
    State().applying = false;
}

// The recorded answer of a call, checked to be that call; its payload stays valid until the
// next call of Expect.
Record Expect(Call call, uint32_t argument)
{
    DeliverEvents();
    const Record& next = State().next.record;
    if (State().status != Reader::Status::Record || next.tag != kCall ||
        next.kind != static_cast<uint8_t>(call) || next.argument != argument)
        Diverged(Wanted(call, argument));
    State().answer = State().next;
    Advance();
    return State().answer.Get();
}

void RecordEvent(Event event, uint32_t argument, const std::string& payload)
{
    if (!State().live || CurrentMode() != Mode::Record) return;
    Write(kEvent, static_cast<uint8_t>(event), argument, payload.data(), payload.size());
}

std::string HwndPayload(HWND hwnd)
{
    std::string out;
    PutU64(out, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(hwnd)));
    return out;
}

const int kRegistered = (platform_common::hooks::OnReset(Stop), 0);

}  // namespace

LiveInput::LiveInput() { State().live = true; }
LiveInput::~LiveInput() { State().live = false; }

bool Recording() { return CurrentMode() == Mode::Record; }
bool Replaying() { return CurrentMode() == Mode::Replay; }

bool Pass()
{
    switch (CurrentMode()) {
    case Mode::Record:
        Flush();
        Write(kPass, 0, 0, nullptr, 0);
        ++State().frame;
        return false;
    case Mode::Replay:
        DeliverEvents();
        if (State().status != Reader::Status::Record || State().next.record.tag != kPass)
            Diverged("PeekMessageA");
        Advance();
        ++State().frame;
        if (State().stopFrame >= 0 && State().frame > static_cast<uint64_t>(State().stopFrame)) {
            std::fprintf(stderr, "replay: stopped at frame %lld as asked\n", State().stopFrame);
            std::fflush(nullptr);
            _exit(0);
        }
        DeliverEvents();
        return true;
    default: return false;
    }
}

uint32_t Value(Call call, uint32_t argument, uint32_t live)
{
    switch (CurrentMode()) {
    case Mode::Record: {
        unsigned char bytes[4] = {
            static_cast<unsigned char>(live), static_cast<unsigned char>(live >> 8),
            static_cast<unsigned char>(live >> 16), static_cast<unsigned char>(live >> 24)};
        Write(kCall, static_cast<uint8_t>(call), argument, bytes, 4);
        return live;
    }
    case Mode::Replay: {
        Record answer = Expect(call, argument);
        if (answer.size != 4) Fail(3, State().path + " is damaged at " + Frame());
        return ReadU32(answer.payload);
    }
    default: return live;
    }
}

uint64_t Value64(Call call, uint32_t argument, uint64_t live)
{
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(live >> (8 * i));
    Filled(call, argument, 0, bytes, sizeof bytes);
    return ReadU64(bytes);
}

uint32_t Filled(Call call, uint32_t argument, uint32_t result, void* data, size_t size)
{
    switch (CurrentMode()) {
    case Mode::Record: {
        std::string payload;
        PutU32(payload, result);
        payload.append(static_cast<const char*>(data), size);
        Write(kCall, static_cast<uint8_t>(call), argument, payload.data(), payload.size());
        return result;
    }
    case Mode::Replay: {
        Record answer = Expect(call, argument);
        if (answer.size != 4 + size) Fail(3, State().path + " is damaged at " + Frame());
        std::memcpy(data, answer.payload + 4, size);
        return ReadU32(answer.payload);
    }
    default: return result;
    }
}

void RecordInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::string payload = HwndPayload(hwnd);
    PutU32(payload, message);
    PutU64(payload, static_cast<uint64_t>(wParam));
    PutU64(payload, static_cast<uint64_t>(lParam));
    RecordEvent(Event::InputMessage, 0, payload);
}

void RecordKeyText(const std::string& text)
{
    RecordEvent(Event::KeyText, 0, text.substr(0, 0xFFFF));
}

void RecordMousePosition(POINT point)
{
    std::string payload;
    PutU32(payload, static_cast<uint32_t>(point.x));
    PutU32(payload, static_cast<uint32_t>(point.y));
    RecordEvent(Event::MousePosition, 0, payload);
}

void RecordMinimized(HWND hwnd, bool minimized)
{
    RecordEvent(Event::Minimized, minimized, HwndPayload(hwnd));
}
void RecordActive(HWND hwnd) { RecordEvent(Event::Active, 0, HwndPayload(hwnd)); }
void RecordSurfacesLost(HWND hwnd, bool lost)
{
    RecordEvent(Event::SurfacesLost, lost, HwndPayload(hwnd));
}

void Finish(int exitCode)
{
    switch (CurrentMode()) {
    case Mode::Record: {
        std::string payload;
        PutU32(payload, static_cast<uint32_t>(exitCode));
        Write(kEnd, 0, 0, payload.data(), payload.size());
        Flush();
        return;
    }
    case Mode::Replay: {
        DeliverEvents();
        Record end = State().next.Get();
        if (State().status != Reader::Status::Record || end.tag != kEnd)
            Diverged("the program's end");
        int recorded = end.size >= 4 ? static_cast<int32_t>(ReadU32(end.payload)) : 0;
        if (recorded != exitCode)
            Fail(2, Frame() + ": the program ends with exit code " + std::to_string(exitCode) +
                        ", the recorded run with " + std::to_string(recorded));
        return;
    }
    default: return;
    }
}

void SetInputSink(const InputSink* sink) { State().sink = sink; }

void Stop()
{
    Flush();
    if (State().out >= 0) close(State().out);
    State().out = -1;
    State().pending.clear();
    State().reader.reset();
    if (State().in >= 0) close(State().in);
    State().in = -1;
    State().next = Held();
    State().status = Reader::Status::End;
    State().frame = 0;
    State().stopFrame = -1;
    State().applying = false;
    State().live = false;
    State().mode = Mode::Unknown;
}

}  // namespace platform_replay
