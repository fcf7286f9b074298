// Settings of the Linux build: the environment first, then gamelayer.ini, then the defaults.
#include "common/settings.h"

#include "common/hooks.h"
#include "common/state.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace platform_common::settings {
namespace {

constexpr int kMaxFpsLimit = 10000;
// A settings file holds a few short lines; anything larger is not one.
constexpr size_t kMaxIniBytes = 64 * 1024;

std::string Trim(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

bool Is(const std::string& value, const char* word) { return strcasecmp(value.c_str(), word) == 0; }

std::optional<bool> ParseBool(const std::string& v)
{
    if (Is(v, "1") || Is(v, "true") || Is(v, "yes") || Is(v, "on")) return true;
    if (Is(v, "0") || Is(v, "false") || Is(v, "no") || Is(v, "off")) return false;
    return std::nullopt;
}

std::optional<int> ParseFps(const std::string& v)
{
    if (v.empty() || v.size() > 9) return std::nullopt;
    for (char c : v)
        if (c < '0' || c > '9') return std::nullopt;
    int n = std::atoi(v.c_str());
    if (n > kMaxFpsLimit) return std::nullopt;
    return n;
}

std::optional<long long> ParseFrame(const std::string& v)
{
    if (v.empty() || v.size() > 18) return std::nullopt;
    for (char c : v)
        if (c < '0' || c > '9') return std::nullopt;
    return std::atoll(v.c_str());
}

struct Key {
    const char* name;  // in gamelayer.ini; null for a setting of the environment alone
    const char* variable;
    const char* expected;  // what a good value is, for the message
    // Stores a good value and says so; leaves the settings alone otherwise.
    bool (*apply)(Settings&, const std::string&);
    std::string (*fallback)(const Settings&);
};

const Key kKeys[] = {
    {"windowed", "GAMELAYER_WINDOWED", "1 or 0 (also true/false, yes/no, on/off)",
     [](Settings& s, const std::string& v) {
         auto b = ParseBool(v);
         if (b) s.windowed = *b;
         return b.has_value();
     },
     [](const Settings& s) { return std::string(s.windowed ? "1" : "0"); }},
    {"scale", "GAMELAYER_SCALE", "sharp, integer, nearest, smooth or stretch",
     [](Settings& s, const std::string& v) {
         for (Scale m :
              {Scale::Sharp, Scale::Integer, Scale::Nearest, Scale::Smooth, Scale::Stretch})
             if (Is(v, Name(m))) return s.scale = m, true;
         return false;
     },
     [](const Settings& s) { return std::string(Name(s.scale)); }},
    {"renderer", "GAMELAYER_RENDERER", "auto, software or gpu",
     [](Settings& s, const std::string& v) {
         for (Renderer r : {Renderer::Auto, Renderer::Software, Renderer::Gpu})
             if (Is(v, Name(r))) return s.renderer = r, true;
         return false;
     },
     [](const Settings& s) { return std::string(Name(s.renderer)); }},
    {"max_fps", "GAMELAYER_MAX_FPS", "a whole number from 0 (unpaced) to 10000",
     [](Settings& s, const std::string& v) {
         auto n = ParseFps(v);
         if (n) s.maxFps = *n;
         return n.has_value();
     },
     [](const Settings& s) { return std::to_string(s.maxFps); }},
    {"vsync", "GAMELAYER_VSYNC", "1 or 0 (also true/false, yes/no, on/off)",
     [](Settings& s, const std::string& v) {
         auto b = ParseBool(v);
         if (b) s.vsync = *b;
         return b.has_value();
     },
     [](const Settings& s) { return std::string(s.vsync ? "1" : "0"); }},
    {"cpu", "GAMELAYER_CPU", "auto, avx2, sse2 or plain",
     [](Settings& s, const std::string& v) {
         if (Is(v, "auto")) return s.cpu.reset(), true;
         using platform_common::cpu::Level;
         for (Level l : {Level::Avx2, Level::Sse2, Level::Plain})
             if (Is(v, platform_common::cpu::Name(l))) return s.cpu = l, true;
         return false;
     },
     [](const Settings& s) {
         return std::string(s.cpu ? platform_common::cpu::Name(*s.cpu) : "auto");
     }},
    // A NUL would end the name there: another file than the one written.
    {"record", "GAMELAYER_RECORD", "a file name",
     [](Settings& s, const std::string& v) {
         return v.find('\0') == std::string::npos && (s.record = v, true);
     },
     [](const Settings& s) { return s.record.empty() ? std::string("none") : s.record; }},
    {"replay", "GAMELAYER_REPLAY", "a file name",
     [](Settings& s, const std::string& v) {
         return v.find('\0') == std::string::npos && (s.replay = v, true);
     },
     [](const Settings& s) { return s.replay.empty() ? std::string("none") : s.replay; }},
    {"soundfont", "GAMELAYER_SOUNDFONT", "a file name",
     [](Settings& s, const std::string& v) {
         return v.find('\0') == std::string::npos && (s.soundfont = v, true);
     },
     [](const Settings& s) {
         return s.soundfont.empty() ? std::string("none (looked up)") : s.soundfont;
     }},
    {"sound_file", "GAMELAYER_SOUND_FILE", "a file name",
     [](Settings& s, const std::string& v) {
         return v.find('\0') == std::string::npos && (s.soundFile = v, true);
     },
     [](const Settings& s) { return s.soundFile.empty() ? std::string("none") : s.soundFile; }},
    {nullptr, "GAMELAYER_REPLAY_STOP", "a frame number, 0 or more",
     [](Settings& s, const std::string& v) {
         auto n = ParseFrame(v);
         if (n) s.replayStop = *n;
         return n.has_value();
     },
     [](const Settings& s) {
         return s.replayStop < 0 ? std::string("none (the replay runs to its end)")
                                 : std::to_string(s.replayStop);
     }},
};

constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

// One line of `problems`. Control characters (a NUL or an escape sequence from the file)
// are shown as \xNN: written as they are, they would cut or garble what follows.
void Note(std::string* problems, const std::string& line)
{
    if (!problems) return;
    *problems += "platform: ";
    for (unsigned char c : line) {
        if (c < 0x20 || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            *problems += code;
        } else {
            *problems += static_cast<char>(c);
        }
    }
    *problems += '\n';
}

// Applies one value from `where`; a bad one is named and the default kept.
void Apply(Settings& settings, const Key& key, const std::string& value, const std::string& where,
           std::string* problems)
{
    if (key.apply(settings, value)) return;
    std::string what = key.name ? std::string(key.name) + " " : std::string();
    Note(problems, where + ": " + what + "\"" + value + "\" is not " + key.expected + "; using " +
                       key.fallback(Settings{}));
}

std::string KnownNames(bool variables)
{
    std::string names;
    for (const Key& key : kKeys) {
        const char* name = variables ? key.variable : key.name;
        if (!name) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

// The text of the settings file, or nothing where there is none or it is refused (named in
// `problems`). It is opened without blocking, so that a FIFO with no writer cannot hold up the
// start, and read only when it is a regular file of a settings file's size.
std::optional<std::string> ReadFile(const char* path, std::string* problems)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT)
            Note(problems,
                 std::string(path) + ": cannot read (" + std::strerror(errno) + "); ignored");
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        Note(problems, std::string(path) + ": cannot read (" + std::strerror(errno) + "); ignored");
    } else if (!S_ISREG(info.st_mode)) {
        Note(problems, std::string(path) + " is not a regular file; ignored");
    } else {
        std::string bytes(kMaxIniBytes + 1, '\0');
        size_t got = 0;
        int error = 0;
        while (got < bytes.size()) {
            ssize_t n = read(fd, &bytes[got], bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = errno;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (error)
            Note(problems,
                 std::string(path) + ": cannot read (" + std::strerror(error) + "); ignored");
        else if (got > kMaxIniBytes)
            Note(problems, std::string(path) + " is larger than " +
                               std::to_string(kMaxIniBytes / 1024) +
                               " KiB, too large for a settings file; ignored");
        else
            text = bytes.substr(0, got);
    }
    close(fd);
    return text;
}

}  // namespace

const char* Name(Scale scale)
{
    switch (scale) {
    case Scale::Sharp: return "sharp";
    case Scale::Integer: return "integer";
    case Scale::Nearest: return "nearest";
    case Scale::Smooth: return "smooth";
    case Scale::Stretch: return "stretch";
    }
    return "?";
}

const char* Name(Renderer renderer)
{
    switch (renderer) {
    case Renderer::Auto: return "auto";
    case Renderer::Software: return "software";
    case Renderer::Gpu: return "gpu";
    }
    return "?";
}

Settings Read(const std::function<const char*(const char*)>& environment, const char* iniPath,
              std::string* problems)
{
    Settings settings;
    bool fromEnvironment[kKeyCount] = {};
    for (size_t i = 0; i < kKeyCount; ++i) {
        const char* value = environment ? environment(kKeys[i].variable) : nullptr;
        if (!value || !*value) continue;  // an empty variable counts as unset
        fromEnvironment[i] = true;
        Apply(settings, kKeys[i], Trim(value), kKeys[i].variable, problems);
    }

    std::optional<std::string> text = iniPath ? ReadFile(iniPath, problems) : std::nullopt;
    size_t at = 0;
    for (int number = 1; text && at < text->size(); ++number) {
        size_t end = text->find('\n', at);
        if (end == std::string::npos) end = text->size();
        std::string raw = text->substr(at, end - at);
        at = end + 1;
        std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        std::string where = std::string(iniPath) + " line " + std::to_string(number);
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            Note(problems, where + ": \"" + line + "\" is not key=value; ignored");
            continue;
        }
        std::string name = Trim(line.substr(0, equals)), value = Trim(line.substr(equals + 1));
        size_t i = 0;
        while (i < kKeyCount && !(kKeys[i].name && Is(name, kKeys[i].name))) ++i;
        if (i == kKeyCount) {
            Note(problems, where + ": unknown setting \"" + name +
                               "\" (known: " + KnownNames(false) + "); ignored");
            continue;
        }
        if (fromEnvironment[i]) continue;  // the environment has the last word
        Apply(settings, kKeys[i], value, where, problems);
    }
    return settings;
}

namespace {

struct State {
    std::optional<Settings> current;  // read at the first call after start or a reset
};

State& Kept() { return platform_common::KeptState<State>(); }

const int kRegistered = (platform_common::hooks::OnReset(Forget), 0);

void NoteUnknownVariables(char** environment, std::string* problems)
{
    for (char** entry = environment; entry && *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        std::string name(*entry,
                         equals ? static_cast<size_t>(equals - *entry) : std::strlen(*entry));
        if (name.compare(0, 10, "GAMELAYER_") != 0) continue;
        bool known = false;
        for (const Key& key : kKeys) known = known || name == key.variable;
        if (!known)
            Note(problems, name + ": unknown setting (known: " + KnownNames(true) + "); ignored");
    }
}

}  // namespace

const Settings& Current()
{
    std::optional<Settings>& current = Kept().current;
    if (!current) {
        std::string problems;
        NoteUnknownVariables(environ, &problems);
        current = Read([](const char* name) -> const char* { return std::getenv(name); },
                       "gamelayer.ini", &problems);
        std::fwrite(problems.data(), 1, problems.size(), stderr);
        std::fflush(stderr);
    }
    return *current;
}

void Forget() { Kept().current.reset(); }

}  // namespace platform_common::settings
