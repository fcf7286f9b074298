// The record and replay session: the recorder writes records as they come and flushes them
// once a pass, so a crash leaves a recording up to the crash; the replayer holds the whole
// file and answers calls from it in order.
#include "replay/replay.h"

#include "common/hooks.h"
#include "common/settings.h"
#include "sdl/glue.h"
#include "user32/user32_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform_replay {

namespace {

enum class Mode { Unknown, Off, Record, Replay };

// Beyond this a file is not taken for a recording (about 40 days of the star field).
constexpr long kMaxRecording = 1L << 30;

Mode g_mode = Mode::Unknown;
bool g_applying = false;  // delivering recorded events: no nested delivery
bool g_live = false;      // the live event path is running: its effects are recorded
uint64_t g_frame = 0;

// Recording.
FILE* g_out = nullptr;
std::string g_pending;  // records not yet written

// Replay.
std::vector<unsigned char> g_data;
Reader g_reader(nullptr, 0);
Record g_next;
Reader::Status g_status = Reader::Status::End;
std::string g_path;
long g_stopFrame = -1;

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

void Advance() { g_status = g_reader.Next(&g_next); }

void StartRecording(const std::string& path)
{
    g_out = std::fopen(path.c_str(), "wb");
    if (!g_out) {
        std::fprintf(stderr, "record: cannot write %s (%s); running without recording\n", path.c_str(),
                     std::strerror(errno));
        g_mode = Mode::Off;
        return;
    }
    std::string program = ProgramName();
    std::string header(kMagic, sizeof kMagic);
    PutU32(header, kVersion);
    PutU16(header, static_cast<uint16_t>(program.size()));
    header += program;
    std::fwrite(header.data(), 1, header.size(), g_out);
    std::fflush(g_out);
    g_mode = Mode::Record;
}

void StartReplay(const std::string& path)
{
    g_path = path;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) Fail(2, "cannot read " + path + " (" + std::strerror(errno) + ")");
    std::fseek(in, 0, SEEK_END);
    long size = std::ftell(in);
    std::fseek(in, 0, SEEK_SET);
    if (size < 0 || size > kMaxRecording) {
        std::fclose(in);
        Fail(2, path + " is not a recording");
    }
    g_data.resize(static_cast<size_t>(size));
    size_t got = size ? std::fread(g_data.data(), 1, g_data.size(), in) : 0;
    std::fclose(in);
    if (got != g_data.size()) Fail(2, "cannot read " + path);
    g_reader = Reader(g_data.data(), g_data.size());
    std::string program, error;
    if (!g_reader.ReadHeader(&program, &error)) Fail(2, path + " is " + error + "; refused");
    std::string self = ProgramName();
    if (program != self) Fail(2, path + " records the program \"" + program + "\", not \"" + self + "\"; refused");
    if (const char* stop = std::getenv("GAMELAYER_REPLAY_STOP")) g_stopFrame = std::atol(stop);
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
    if (!g_out || g_pending.empty()) return;
    std::fwrite(g_pending.data(), 1, g_pending.size(), g_out);
    std::fflush(g_out);
    g_pending.clear();
}

std::string Frame() { return "frame " + std::to_string(g_frame); }

[[noreturn]] void Diverged(const std::string& wanted)
{
    if (g_status == Reader::Status::Cut)
        Fail(3, g_path + " ends at " + Frame() + ", cut short or damaged: stopped before " + wanted);
    if (g_status == Reader::Status::End)
        Fail(3, g_path + " ends at " + Frame() + " without the program's end: stopped before " + wanted);
    if (g_next.tag == kEnd)
        Fail(2, Frame() + ": the program goes on with " + wanted + " where the recorded run ended");
    Fail(2, Frame() + ": the program calls " + wanted + " where the recording has " + Describe(g_next));
}

std::string Wanted(Call call, uint32_t argument)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s(0x%X)", CallName(static_cast<uint8_t>(call)), argument);
    return text;
}

void DeliverEvent(const Record& event)
{
    const unsigned char* p = event.payload;
    auto hwndAt = [&](size_t at) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(ReadU64(p + at))); };
    switch (static_cast<Event>(event.kind)) {
    case Event::InputMessage:
        if (event.size != 28) break;
        platform_user32::PostInputMessage(hwndAt(0), ReadU32(p + 8), static_cast<WPARAM>(ReadU64(p + 12)),
                                          static_cast<LPARAM>(ReadU64(p + 20)));
        return;
    case Event::KeyText:
        platform_user32::AttachKeyText(std::string(reinterpret_cast<const char*>(p), event.size));
        return;
    case Event::MousePosition:
        if (event.size != 8) break;
        platform_user32::SetLastMousePosition(
            POINT{static_cast<int32_t>(ReadU32(p)), static_cast<int32_t>(ReadU32(p + 4))});
        return;
    case Event::Minimized:
        if (event.size != 8) break;
        platform_user32::SetMinimizedState(hwndAt(0), event.argument != 0);
        return;
    case Event::Active:
        if (event.size != 8) break;
        platform_user32::SetActiveWindow(hwndAt(0));
        return;
    case Event::SurfacesLost:
        if (event.size != 8) break;
        platform_video_glue::NotifyMinimized(hwndAt(0), event.argument != 0);
        return;
    }
    Fail(3, g_path + " is damaged at " + Frame() + ": " + Describe(event));
}

// Delivers the events that come next in the recording.
void DeliverEvents()
{
    if (g_applying) return;
    g_applying = true;
    while (g_status == Reader::Status::Record && g_next.tag == kEvent) {
        Record event = g_next;
        Advance();
        DeliverEvent(event);
    }
    g_applying = false;
}

// The recorded answer of a call, checked to be that call.
const Record& Expect(Call call, uint32_t argument)
{
    DeliverEvents();
    if (g_status != Reader::Status::Record || g_next.tag != kCall || g_next.kind != static_cast<uint8_t>(call) ||
        g_next.argument != argument)
        Diverged(Wanted(call, argument));
    static Record answer;
    answer = g_next;
    Advance();
    return answer;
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

const int kRegistered = (platform_hooks::OnReset(Stop), 0);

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
        if (g_status != Reader::Status::Record || g_next.tag != kPass) Diverged("PeekMessageA");
        Advance();
        ++g_frame;
        if (g_stopFrame >= 0 && g_frame > static_cast<uint64_t>(g_stopFrame)) {
            std::fprintf(stderr, "replay: stopped at frame %ld as asked\n", g_stopFrame);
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
        const Record& answer = Expect(call, argument);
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
        const Record& answer = Expect(call, argument);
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
        if (g_status != Reader::Status::Record || g_next.tag != kEnd) Diverged("the program's end");
        int recorded = g_next.size >= 4 ? static_cast<int32_t>(ReadU32(g_next.payload)) : 0;
        if (recorded != exitCode)
            Fail(2, Frame() + ": the program ends with exit code " + std::to_string(exitCode) +
                        ", the recorded run with " + std::to_string(recorded));
        return;
    }
    default: return;
    }
}

void Stop()
{
    Flush();
    if (g_out) std::fclose(g_out);
    g_out = nullptr;
    g_pending.clear();
    g_data.clear();
    g_reader = Reader(nullptr, 0);
    g_status = Reader::Status::End;
    g_frame = 0;
    g_stopFrame = -1;
    g_applying = false;
    g_live = false;
    g_mode = Mode::Unknown;
}

}  // namespace platform_replay
