// WAV files for the sound tests: canonical 44-byte-header files written by the tests, any
// header field set on purpose, and files written by sox (run from Wine through its Unix
// bridge on the Windows build).
#ifndef TESTS_GAME_SOUND_WAV_H
#define TESTS_GAME_SOUND_WAV_H

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace sound_wav {

struct Format {
    WORD tag = 1;  // PCM
    WORD channels = 1;
    DWORD rate = 22050;
    WORD bits = 16;
    int blockAlign = -1;  // -1: channels * bits / 8
};

// A canonical WAV file holding `data`; `storedSize` replaces the data size at offset 40.
inline std::vector<unsigned char> Make(const Format& f, const std::vector<unsigned char>& data,
                                       int64_t storedSize = -1)
{
    WORD align = static_cast<WORD>(f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8);
    DWORD size = storedSize >= 0 ? static_cast<DWORD>(storedSize) : static_cast<DWORD>(data.size());
    std::vector<unsigned char> out;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    put(36 + static_cast<uint32_t>(data.size()), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(f.tag, 2);
    put(f.channels, 2);
    put(f.rate, 4);
    put(f.rate * align, 4);
    put(align, 2);
    put(f.bits, 2);
    tag("data");
    put(size, 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Little-endian bytes of a 16- or 32-bit value.
inline std::vector<unsigned char> Le(uint32_t value, int bytes)
{
    std::vector<unsigned char> out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return out;
}

inline std::vector<unsigned char> Cat(std::initializer_list<std::vector<unsigned char>> parts)
{
    std::vector<unsigned char> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A RIFF chunk: tag, size, body and, for an odd size, the pad byte unless `pad` is false.
// `storedSize` replaces the size field.
inline std::vector<unsigned char> Chunk(const char* tag, const std::vector<unsigned char>& body,
                                        bool pad = true, int64_t storedSize = -1)
{
    std::vector<unsigned char> out(tag, tag + 4);
    const std::vector<unsigned char> size =
        Le(storedSize >= 0 ? static_cast<uint32_t>(storedSize) : static_cast<uint32_t>(body.size()),
           4);
    out.insert(out.end(), size.begin(), size.end());
    out.insert(out.end(), body.begin(), body.end());
    if (pad && body.size() % 2) out.push_back(0);
    return out;
}

// "RIFF", its size, "WAVE" and the chunks.
inline std::vector<unsigned char> Riff(std::initializer_list<std::vector<unsigned char>> chunks)
{
    std::vector<unsigned char> body = Cat(chunks);
    return Cat({{'R', 'I', 'F', 'F'},
                Le(static_cast<uint32_t>(body.size() + 4), 4),
                {'W', 'A', 'V', 'E'},
                body});
}

// The body of a fmt chunk: the 16 bytes of the PCM format, then `extra` (cbSize and what
// follows it, when the chunk is longer).
inline std::vector<unsigned char> FormatBody(const Format& f,
                                             const std::vector<unsigned char>& extra = {})
{
    WORD align = static_cast<WORD>(f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8);
    return Cat({Le(f.tag, 2), Le(f.channels, 2), Le(f.rate, 4), Le(f.rate * align, 4), Le(align, 2),
                Le(f.bits, 2), extra});
}

// Little-endian bytes of 16-bit samples.
inline std::vector<unsigned char> Bytes16(const std::vector<int16_t>& samples)
{
    std::vector<unsigned char> out(samples.size() * 2);
    std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

// `frames` frames of one 16-bit value on every channel.
inline std::vector<unsigned char> Constant16(int frames, int channels, int16_t value)
{
    return Bytes16(std::vector<int16_t>(static_cast<size_t>(frames * channels), value));
}

inline void Write(const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> ReadAll(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// Runs sox with `arguments` in the working directory; false with `why` when it failed, and
// `missing` set when there is no sox to run. Under Wine, sox runs on the host through
// "start /unix", which does not wait: the command leaves a marker file that is waited for.
inline bool RunSox(const std::string& arguments, bool* missing, std::string* why)
{
    *missing = false;
#ifdef _WIN32
    typedef char*(__cdecl * UnixName)(const WCHAR*);
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) {
        *why = "sox runs only on Wine's host, and this is no Wine";
        *missing = true;
        return false;
    }
    WCHAR directory[1024];
    GetCurrentDirectoryW(1024, directory);
    std::string dir = unixName(directory);
    DeleteFileA("sox.ok");
    DeleteFileA("sox.failed");
    DeleteFileA("sox.missing");
    std::string command =
        "start /unix /bin/sh -c \"cd '" + dir +
        "' && if ! command -v sox >/dev/null; then echo > sox.missing; elif sox " + arguments +
        "; then echo > sox.ok; else echo > sox.failed; fi\"";
    if (std::system(command.c_str()) != 0) {
        *why = "Wine could not start /bin/sh";
        return false;
    }
    for (int i = 0; i < 3000; ++i) {
        if (GetFileAttributesA("sox.ok") != INVALID_FILE_ATTRIBUTES) return true;
        if (GetFileAttributesA("sox.failed") != INVALID_FILE_ATTRIBUTES) {
            *why = "sox " + arguments + " failed";
            return false;
        }
        if (GetFileAttributesA("sox.missing") != INVALID_FILE_ATTRIBUTES) {
            *why = "sox is not installed (Debian package sox)";
            *missing = true;
            return false;
        }
        Sleep(10);
    }
    *why = "sox did not finish";
    return false;
#else
    if (std::system("command -v sox >/dev/null 2>&1") != 0) {
        *why = "sox is not installed (Debian package sox)";
        *missing = true;
        return false;
    }
    if (std::system(("sox " + arguments).c_str()) != 0) {
        *why = "sox " + arguments + " failed";
        return false;
    }
    return true;
#endif
}

}  // namespace sound_wav

#endif
