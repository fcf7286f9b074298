// Reading and describing the recording format.
#include "replay/replay_format.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace platform_replay {

namespace {

bool KnownTag(uint8_t tag) { return tag == kPass || tag == kCall || tag == kEvent || tag == kEnd; }

}  // namespace

const char* CallName(uint8_t kind)
{
    switch (static_cast<Call>(kind)) {
    case Call::TimeGetTime: return "timeGetTime";
    case Call::GetTickCount: return "GetTickCount";
    case Call::QueryPerformanceCounter: return "QueryPerformanceCounter";
    case Call::QueryPerformanceFrequency: return "QueryPerformanceFrequency";
    case Call::GetAsyncKeyState: return "GetAsyncKeyState";
    case Call::GetKeyState: return "GetKeyState";
    case Call::GetCursorPos: return "GetCursorPos";
    case Call::GetLocalTime: return "GetLocalTime";
    case Call::InputAcquire: return "IDirectInputDevice7A::Acquire";
    case Call::InputPoll: return "IDirectInputDevice7A::Poll";
    case Call::InputState: return "IDirectInputDevice7A::GetDeviceState";
    case Call::InputDataCount: return "IDirectInputDevice7A::GetDeviceData count";
    case Call::InputData: return "IDirectInputDevice7A::GetDeviceData";
    case Call::SoundStatus: return "IDirectSoundBuffer::GetStatus";
    case Call::GetKeyboardState: return "GetKeyboardState";
    case Call::JoyGetPosEx: return "joyGetPosEx";
    case Call::SoundPosition: return "IDirectSoundBuffer::GetCurrentPosition";
    case Call::SoundWriteCursor: return "IDirectSoundBuffer::Lock from the write cursor";
    }
    return "an unknown call";
}

const char* EventName(uint8_t kind)
{
    switch (static_cast<Event>(kind)) {
    case Event::InputMessage: return "message";
    case Event::KeyText: return "text";
    case Event::MousePosition: return "pointer";
    case Event::Minimized: return "minimised";
    case Event::Active: return "active";
    case Event::SurfacesLost: return "surfaces";
    }
    return "an unknown event";
}

uint32_t ReadU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t ReadU64(const unsigned char* p)
{
    return ReadU32(p) | static_cast<uint64_t>(ReadU32(p + 4)) << 32;
}

void PutU16(std::string& out, uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void PutU64(std::string& out, uint64_t value)
{
    PutU32(out, static_cast<uint32_t>(value));
    PutU32(out, static_cast<uint32_t>(value >> 32));
}

Reader::Reader(int fd, size_t chunk) : fd_(fd), chunk_(chunk ? chunk : 1) {}

bool Reader::Fill(size_t wanted)
{
    while (Available() < wanted && !ended_ && !error_) {
        if (kBufferSize - begin_ < wanted) {  // the record would not fit: move what is left down
            std::memmove(buffer_, buffer_ + begin_, Available());
            end_ -= begin_;
            begin_ = 0;
        }
        size_t room = kBufferSize - end_;
        ssize_t n = read(fd_, buffer_ + end_, room < chunk_ ? room : chunk_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = errno;
        if (n == 0) ended_ = true;
        if (n > 0) end_ += static_cast<size_t>(n);
    }
    return Available() >= wanted;
}

void Reader::Take(size_t count)
{
    begin_ += count;
    offset_ += count;
}

bool Reader::ReadHeader(std::string* program, std::string* error)
{
    constexpr size_t kFixed = sizeof kMagic + 6;  // magic, version, name length
    if (!Fill(kFixed) || std::memcmp(buffer_ + begin_, kMagic, sizeof kMagic) != 0) {
        *error =
            error_ ? std::string("unreadable (") + std::strerror(error_) + ")" : "not a recording";
        return false;
    }
    const unsigned char* p = buffer_ + begin_;
    uint32_t version = ReadU32(p + 8);
    if (version != kVersion) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "a recording of format version %" PRIu32
                      ", this program reads version %" PRIu32,
                      version, kVersion);
        *error = text;
        return false;
    }
    size_t length = p[12] | static_cast<size_t>(p[13]) << 8;
    if (!Fill(kFixed + length)) {
        *error = error_ ? std::string("unreadable (") + std::strerror(error_) + ")"
                        : "a recording whose header is cut short";
        return false;
    }
    program->assign(reinterpret_cast<const char*>(buffer_ + begin_ + kFixed), length);
    Take(kFixed + length);
    return true;
}

Reader::Status Reader::Next(Record* record)
{
    if (!Fill(kRecordHeader)) {
        if (error_) return Status::Failed;
        return Available() == 0 ? Status::End : Status::Cut;
    }
    const unsigned char* p = buffer_ + begin_;
    if (!KnownTag(p[0])) return Status::Cut;
    uint16_t size = static_cast<uint16_t>(p[6] | p[7] << 8);
    if (!Fill(kRecordHeader + size)) return error_ ? Status::Failed : Status::Cut;
    p = buffer_ + begin_;
    record->tag = p[0];
    record->kind = p[1];
    record->argument =
        static_cast<uint32_t>(p[2] | p[3] << 8 | p[4] << 16) | static_cast<uint32_t>(p[5]) << 24;
    record->size = size;
    record->payload = p + kRecordHeader;
    Take(kRecordHeader + size);
    return Status::Record;
}

std::string Describe(const Record& record)
{
    char text[160];
    const unsigned char* p = record.payload;
    switch (record.tag) {
    case kPass: return "pass";
    case kEnd:
        if (record.size >= 4) {
            std::snprintf(text, sizeof text, "end, exit code %d", static_cast<int32_t>(ReadU32(p)));
            return text;
        }
        return "end";
    case kCall: {
        std::string out = CallName(record.kind);
        std::snprintf(text, sizeof text, "(0x%" PRIX32 ") =", record.argument);
        out += text;
        if (record.size == 4) {
            std::snprintf(text, sizeof text, " 0x%" PRIX32, ReadU32(p));
            out += text;
        } else {
            for (uint16_t i = 0; i < record.size && i < 48; ++i) {
                std::snprintf(text, sizeof text, " %02X", p[i]);
                out += text;
            }
            if (record.size > 48) out += " ...";
        }
        return out;
    }
    case kEvent: {
        std::string out = EventName(record.kind);
        if (record.kind == static_cast<uint8_t>(Event::InputMessage) && record.size == 28) {
            std::snprintf(text, sizeof text,
                          " hwnd 0x%" PRIX64 " 0x%04" PRIX32 " wParam 0x%" PRIX64
                          " lParam 0x%" PRIX64,
                          ReadU64(p), ReadU32(p + 8), ReadU64(p + 12), ReadU64(p + 20));
            out += text;
        } else if (record.kind == static_cast<uint8_t>(Event::KeyText)) {
            out += " \"" + std::string(reinterpret_cast<const char*>(p), record.size) + "\"";
        } else if (record.kind == static_cast<uint8_t>(Event::MousePosition) && record.size == 8) {
            std::snprintf(text, sizeof text, " %d,%d", static_cast<int32_t>(ReadU32(p)),
                          static_cast<int32_t>(ReadU32(p + 4)));
            out += text;
        } else if (record.size == 8) {
            std::snprintf(text, sizeof text, " hwnd 0x%" PRIX64 " %" PRIu32, ReadU64(p),
                          record.argument);
            out += text;
        }
        return out;
    }
    default: return "?";
    }
}

}  // namespace platform_replay
