// Settings of the Linux build: the environment first, then gamelayer.ini, then the defaults.
#include "common/settings.h"

#include "common/hooks.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <strings.h>

namespace platform_settings {
namespace {

constexpr int kMaxFpsLimit = 10000;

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

struct Key {
    const char* name;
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
         for (Scale m : {Scale::Sharp, Scale::Integer, Scale::Nearest, Scale::Smooth, Scale::Stretch})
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
    {"record", "GAMELAYER_RECORD", "a file name",
     [](Settings& s, const std::string& v) { return s.record = v, true; },
     [](const Settings& s) { return s.record; }},
    {"replay", "GAMELAYER_REPLAY", "a file name",
     [](Settings& s, const std::string& v) { return s.replay = v, true; },
     [](const Settings& s) { return s.replay; }},
};

constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

void Note(std::string* problems, const std::string& line)
{
    if (problems) *problems += "platform: " + line + "\n";
}

// Applies one value from `where`; a bad one is named and the default kept.
void Apply(Settings& settings, const Key& key, const std::string& value, const std::string& where,
           std::string* problems)
{
    if (key.apply(settings, value)) return;
    Note(problems, where + ": " + key.name + " \"" + value + "\" is not " + key.expected + "; using " +
                       key.fallback(Settings{}));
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

    std::ifstream file;
    if (iniPath) file.open(iniPath);
    std::string raw;
    for (int number = 1; file && std::getline(file, raw); ++number) {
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
        while (i < kKeyCount && !Is(name, kKeys[i].name)) ++i;
        if (i == kKeyCount) {
            Note(problems, where + ": unknown setting \"" + name +
                               "\" (known: windowed, scale, renderer, max_fps, vsync, record, replay); ignored");
            continue;
        }
        if (fromEnvironment[i]) continue;  // the environment has the last word
        Apply(settings, kKeys[i], value, where, problems);
    }
    return settings;
}

namespace {

std::optional<Settings> g_current;

const int kRegistered = (platform_hooks::OnReset(Forget), 0);

}  // namespace

const Settings& Current()
{
    if (!g_current) {
        std::string problems;
        g_current = Read([](const char* name) -> const char* { return std::getenv(name); }, "gamelayer.ini",
                         &problems);
        if (!problems.empty()) std::fputs(problems.c_str(), stderr);
    }
    return *g_current;
}

void Forget() { g_current.reset(); }

}  // namespace platform_settings
