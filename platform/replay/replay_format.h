// The recording format of record and replay: a header naming the format version and the
// program, then records, each a tag, a kind, an argument and a payload:
//   "GLRECORD" | u32 version | u16 n | n bytes program name
//   record: u8 tag | u8 kind | u32 argument | u16 n | n bytes payload     (little-endian)
// Tags: 'P' a pass of the message loop (PeekMessageA), 'C' the answer of a call the program
// made, 'E' an input event the platform delivered, 'X' the end of the run (payload: the exit
// code). A frame is the span from one pass to the next; frame 0 is before the first pass.
#ifndef PLATFORM_REPLAY_REPLAY_FORMAT_H
#define PLATFORM_REPLAY_REPLAY_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform_replay {

constexpr char kMagic[8] = {'G', 'L', 'R', 'E', 'C', 'O', 'R', 'D'};
constexpr uint32_t kVersion = 1;
constexpr size_t kRecordHeader = 8;  // tag, kind, argument, payload size

enum Tag : uint8_t { kPass = 'P', kCall = 'C', kEvent = 'E', kEnd = 'X' };

// Calls whose answers are recorded: the argument is the call's own (a key, a size).
enum class Call : uint8_t {
    TimeGetTime = 1,
    GetTickCount,
    QueryPerformanceCounter,
    QueryPerformanceFrequency,
    GetAsyncKeyState,
    GetKeyState,
    GetCursorPos,
    GetLocalTime,
    InputAcquire,  // DirectInput devices; argument: the kind of device (0 a joystick)
    InputPoll,
    InputState,  // argument: the kind of device << 24 | the size read
    SoundStatus,
    InputDataCount,    // GetDeviceData: the entries it gives, then those entries
    InputData,         // argument: the number of entries; payload 16 bytes an entry
    GetKeyboardState,  // payload: the 256 key states
    JoyGetPosEx,       // argument: the joystick; payload: its JOYINFOEX
    SoundPosition,     // GetCurrentPosition; payload: the play and write cursors
    SoundWriteCursor,  // the write cursor a Lock from it starts at
};

// Input the platform delivers to the program between calls.
enum class Event : uint8_t {
    InputMessage = 1,  // payload: hwnd u64, message u32, wParam u64, lParam u64
    KeyText,           // payload: Windows-1251 text
    MousePosition,     // payload: x i32, y i32
    Minimized,         // argument: 1 minimised, 0 restored; payload: hwnd u64
    Active,            // payload: hwnd u64 (0: none)
    SurfacesLost,      // argument: 1 lost (minimised), 0 back; payload: hwnd u64
};

const char* CallName(uint8_t kind);
const char* EventName(uint8_t kind);

struct Record {
    uint8_t tag = 0;
    uint8_t kind = 0;
    uint32_t argument = 0;
    const unsigned char* payload = nullptr;
    uint16_t size = 0;
};

// Reads a recording from a file descriptor as a stream, through a buffer of a fixed size
// (the largest header or record), so that memory stays the same however long the recording.
class Reader {
public:
    // Reads `fd`, which stays open and the caller's, at most `chunk` bytes a read.
    explicit Reader(int fd, size_t chunk = kBufferSize / 2);
    // The header: false (with the reason) for a file that is not a recording of this version.
    bool ReadHeader(std::string* program, std::string* error);
    enum class Status { Record, End, Cut, Failed };
    // The next record, whose payload stays valid until the next call; End where the file ends
    // on a record boundary, Cut where a record is incomplete or its tag unknown, Failed where
    // the file could not be read (Error() has the errno).
    Status Next(Record* record);
    // Bytes of the file taken so far.
    uint64_t Offset() const { return offset_; }
    int Error() const { return error_; }

    static constexpr size_t kBufferSize = 2 * (kRecordHeader + 0xFFFF);

private:
    // Makes `wanted` bytes (at most kBufferSize) available at begin_; false where the file
    // ends or fails first.
    bool Fill(size_t wanted);
    size_t Available() const { return end_ - begin_; }
    void Take(size_t count);

    int fd_;
    size_t chunk_;
    unsigned char buffer_[kBufferSize];
    size_t begin_ = 0, end_ = 0;
    uint64_t offset_ = 0;
    int error_ = 0;
    bool ended_ = false;
};

// Integers of a payload, little-endian.
uint32_t ReadU32(const unsigned char* p);
uint64_t ReadU64(const unsigned char* p);
void PutU16(std::string& out, uint16_t value);
void PutU32(std::string& out, uint32_t value);
void PutU64(std::string& out, uint64_t value);

// One record as text, for the print tool and for divergence messages.
std::string Describe(const Record& record);

}  // namespace platform_replay

#endif
