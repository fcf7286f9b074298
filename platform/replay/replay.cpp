// The record and replay session: the recorder writes records as they come and flushes them
// once a pass, so a crash leaves a recording up to the crash; the replayer reads the file as
// a stream and answers calls from it in order.
#include "replay/replay.h"

#include "common/hooks.h"
#include "common/settings.h"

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

Mode g_mode = Mode::Unknown;
bool g_applying = false;  // delivering recorded events: no nested delivery
bool g_live = false;      // the live event path is running: its effects are recorded
uint64_t g_frame = 0;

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

// Recording.
int g_out = -1;
std::string g_outPath;
std::string g_pending;  // records not yet written

// Replay.
int g_in = -1;
std::unique_ptr<Reader> g_reader;
Held g_next;
Reader::Status g_status = Reader::Status::End;
std::string g_path;
const platform_replay::InputSink* g_sink = nullptr;  // where replayed input events go
long long g_stopFrame = -1;

std::string ProgramName()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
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
    g_status = g_reader->Next(&record);
    if (g_status == Reader::Status::Record) g_next.Take(record);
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
    std::fprintf(stderr, "record: cannot write %s (%s)%s\n", g_outPath.c_str(), std::strerror(errno), then.c_str());
    std::fflush(stderr);
    close(g_out);
    g_out = -1;
    g_pending.clear();
    g_mode = Mode::Off;
}

void StartRecording(const std::string& path)
{
    g_mode = Mode::Off;
    g_outPath = path;
    // Opened without blocking: a FIFO with no reader fails at once (ENXIO) instead of holding
    // up the start; one with a reader is written as a file is, waiting for the reader.
    g_out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (g_out < 0) {
        int error = errno;
        struct stat info {};
        if (error == ENXIO && stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
            std::fprintf(stderr, "record: %s is a FIFO with no reader; running without recording\n", path.c_str());
        else
            std::fprintf(stderr, "record: cannot write %s (%s); running without recording\n", path.c_str(),
                         std::strerror(error));
        return;
    }
    int flags = fcntl(g_out, F_GETFL);
    if (flags >= 0) fcntl(g_out, F_SETFL, flags & ~O_NONBLOCK);
    std::string program = ProgramName();
    std::string header(kMagic, sizeof kMagic);
    PutU32(header, kVersion);
    PutU16(header, static_cast<uint16_t>(program.size()));
    header += program;
    g_mode = Mode::Record;
    if (!WriteAll(g_out, header.data(), header.size())) LoseRecording("; running without recording");
}

void StartReplay(const std::string& path)
{
    g_path = path;
    // Opened without blocking, so that a FIFO cannot hold up the start; only a file will do.
    g_in = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (g_in < 0) Fail(2, "cannot read " + path + " (" + std::strerror(errno) + ")");
    struct stat info {};
    if (fstat(g_in, &info) != 0) Fail(2, "cannot read " + path + " (" + std::strerror(errno) + ")");
    if (!S_ISREG(info.st_mode)) Fail(2, path + " is not a regular file; refused");
    int flags = fcntl(g_in, F_GETFL);
    if (flags >= 0) fcntl(g_in, F_SETFL, flags & ~O_NONBLOCK);
    g_reader = std::make_unique<Reader>(g_in);
    std::string program, error;
    if (!g_reader->ReadHeader(&program, &error)) Fail(2, path + " is " + error + "; refused");
    std::string self = ProgramName();
    if (program != self) Fail(2, path + " records the program \"" + program + "\", not \"" + self + "\"; refused");
    g_stopFrame = platform_settings::Current().replayStop;
    g_mode = Mode::Replay;
    Advance();
}

Mode CurrentMode()
{
    if (g_mode == Mode::Unknown) {
        g_mode = Mode::Off;
        const platform_settings::Settings& settings = platform_settings::Current();
        if (!settings.replay.empty())
            StartReplay(settings.replay);
        else if (!settings.record.empty())
            StartRecording(settings.record);
    }
    return g_mode;
}

void Write(Tag tag, uint8_t kind, uint32_t argument, const void* payload, size_t size)
{
    g_pending += static_cast<char>(tag);
    g_pending += static_cast<char>(kind);
    PutU32(g_pending, argument);
    PutU16(g_pending, static_cast<uint16_t>(size));
    g_pending.append(static_cast<const char*>(payload), size);
}

void Flush()
{
    if (g_out < 0 || g_pending.empty()) return;
    if (!WriteAll(g_out, g_pending.data(), g_pending.size())) {
        LoseRecording(" at frame " + std::to_string(g_frame) + "; running on without recording");
        return;
    }
    g_pending.clear();
}

std::string Frame() { return "frame " + std::to_string(g_frame); }

[[noreturn]] void Diverged(const std::string& wanted)
{
    if (g_status == Reader::Status::Failed)
        Fail(3, "cannot read " + g_path + " on at " + Frame() + " (" + std::strerror(g_reader->Error()) +
                    "): stopped before " + wanted);
    if (g_status == Reader::Status::Cut)
        Fail(3, g_path + " ends at " + Frame() + ", cut short or damaged: stopped before " + wanted);
    if (g_status == Reader::Status::End)
        Fail(3, g_path + " ends at " + Frame() + " without the program's end: stopped before " + wanted);
    if (g_next.record.tag == kEnd)
        Fail(2, Frame() + ": the program goes on with " + wanted + " where the recorded run ended");
    Fail(2, Frame() + ": the program calls " + wanted + " where the recording has " + Describe(g_next.Get()));
}

std::string Wanted(Call call, uint32_t argument)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s(0x%X)", CallName(static_cast<uint8_t>(call)), argument);
    return text;
}

void DeliverEvent(const Record& event)
{
    if (!g_sink) return;
    const unsigned char* p = event.payload;
    auto hwndAt = [&](size_t at) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(ReadU64(p + at))); };
    switch (static_cast<Event>(event.kind)) {
    case Event::InputMessage:
        if (event.size != 28) break;
        g_sink->message(hwndAt(0), ReadU32(p + 8), static_cast<WPARAM>(ReadU64(p + 12)),
                        static_cast<LPARAM>(ReadU64(p + 20)));
        return;
    case Event::KeyText:
        g_sink->keyText(std::string(reinterpret_cast<const char*>(p), event.size));
        return;
    case Event::MousePosition:
        if (event.size != 8) break;
        g_sink->mousePosition(POINT{static_cast<int32_t>(ReadU32(p)), static_cast<int32_t>(ReadU32(p + 4))});
        return;
    case Event::Minimized:
        if (event.size != 8) break;
        g_sink->minimized(hwndAt(0), event.argument != 0);
        return;
    case Event::Active:
        if (event.size != 8) break;
        g_sink->active(hwndAt(0));
        return;
    case Event::SurfacesLost:
        if (event.size != 8) break;
        g_sink->surfacesLost(hwndAt(0), event.argument != 0);
        return;
    }
    Fail(3, g_path + " is damaged at " + Frame() + ": " + Describe(event));
}

// Delivers the events that come next in the recording.
void DeliverEvents()
{
    if (g_applying) return;
    g_applying = true;
    while (g_status == Reader::Status::Record && g_next.record.tag == kEvent) {
        Held event = g_next;
        Advance();
        DeliverEvent(event.Get());
    }
    g_applying = false;
}

// The recorded answer of a call, checked to be that call; its payload stays valid until the
// next call of Expect.
Record Expect(Call call, uint32_t argument)
{
    DeliverEvents();
    const Record& next = g_next.record;
    if (g_status != Reader::Status::Record || next.tag != kCall || next.kind != static_cast<uint8_t>(call) ||
        next.argument != argument)
        Diverged(Wanted(call, argument));
    static Held answer;
    answer = g_next;
    Advance();
    return answer.Get();
}

void RecordEvent(Event event, uint32_t argument, const std::string& payload)
{
    if (!g_live || CurrentMode() != Mode::Record) return;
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

LiveInput::LiveInput() { g_live = true; }
LiveInput::~LiveInput() { g_live = false; }

bool Recording() { return CurrentMode() == Mode::Record; }
bool Replaying() { return CurrentMode() == Mode::Replay; }

bool Pass()
{
    switch (CurrentMode()) {
    case Mode::Record:
        Flush();
        Write(kPass, 0, 0, nullptr, 0);
        ++g_frame;
        return false;
    case Mode::Replay:
        DeliverEvents();
        if (g_status != Reader::Status::Record || g_next.record.tag != kPass) Diverged("PeekMessageA");
        Advance();
        ++g_frame;
        if (g_stopFrame >= 0 && g_frame > static_cast<uint64_t>(g_stopFrame)) {
            std::fprintf(stderr, "replay: stopped at frame %lld as asked\n", g_stopFrame);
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
        unsigned char bytes[4] = {static_cast<unsigned char>(live), static_cast<unsigned char>(live >> 8),
                                  static_cast<unsigned char>(live >> 16), static_cast<unsigned char>(live >> 24)};
        Write(kCall, static_cast<uint8_t>(call), argument, bytes, 4);
        return live;
    }
    case Mode::Replay: {
        Record answer = Expect(call, argument);
        if (answer.size != 4) Fail(3, g_path + " is damaged at " + Frame());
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
        if (answer.size != 4 + size) Fail(3, g_path + " is damaged at " + Frame());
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

void RecordKeyText(const std::string& text) { RecordEvent(Event::KeyText, 0, text.substr(0, 0xFFFF)); }

void RecordMousePosition(POINT point)
{
    std::string payload;
    PutU32(payload, static_cast<uint32_t>(point.x));
    PutU32(payload, static_cast<uint32_t>(point.y));
    RecordEvent(Event::MousePosition, 0, payload);
}

void RecordMinimized(HWND hwnd, bool minimized) { RecordEvent(Event::Minimized, minimized, HwndPayload(hwnd)); }
void RecordActive(HWND hwnd) { RecordEvent(Event::Active, 0, HwndPayload(hwnd)); }
void RecordSurfacesLost(HWND hwnd, bool lost) { RecordEvent(Event::SurfacesLost, lost, HwndPayload(hwnd)); }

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
        Record end = g_next.Get();
        if (g_status != Reader::Status::Record || end.tag != kEnd) Diverged("the program's end");
        int recorded = end.size >= 4 ? static_cast<int32_t>(ReadU32(end.payload)) : 0;
        if (recorded != exitCode)
            Fail(2, Frame() + ": the program ends with exit code " + std::to_string(exitCode) +
                        ", the recorded run with " + std::to_string(recorded));
        return;
    }
    default: return;
    }
}

void SetInputSink(const InputSink* sink) { g_sink = sink; }

void Stop()
{
    Flush();
    if (g_out >= 0) close(g_out);
    g_out = -1;
    g_pending.clear();
    g_reader.reset();
    if (g_in >= 0) close(g_in);
    g_in = -1;
    g_next = Held();
    g_status = Reader::Status::End;
    g_frame = 0;
    g_stopFrame = -1;
    g_applying = false;
    g_live = false;
    g_mode = Mode::Unknown;
}

}  // namespace platform_replay
