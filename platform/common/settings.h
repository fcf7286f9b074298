// The Linux build's user settings in one place: each is read from its GAMELAYER_ variable or,
// where the environment does not set it, from gamelayer.ini in the working directory
// (key=value lines, # comments). A bad line or value is named on standard error and the
// default stands.
#ifndef PLATFORM_COMMON_SETTINGS_H
#define PLATFORM_COMMON_SETTINGS_H

#include "common/cpu.h"

#include <functional>
#include <optional>
#include <string>

namespace platform_common::settings {

enum class Scale { Sharp, Integer, Nearest, Smooth, Stretch };
enum class Renderer { Auto, Software, Gpu };

struct Settings {
    bool windowed = false;               // windowed: an 800x600 window instead of full screen
    Scale scale = Scale::Sharp;          // scale: how full screen fits the image to the screen
    Renderer renderer = Renderer::Auto;  // renderer: GPU where there is a real one, or forced
    int maxFps = 0;                      // max_fps: frames a second at most; 0 runs unpaced
    bool vsync = false;                  // vsync: wait for vertical blank where the renderer can
    std::optional<platform_common::cpu::Level>
        cpu;                    // cpu: the pixel loops' vector instructions; none: the best
    std::string record;         // record: write every input of the run to this file
    std::string replay;         // replay: answer every input from this recording
    long long replayStop = -1;  // GAMELAYER_REPLAY_STOP: end a replay after this frame; -1 never
    std::string soundfont;      // soundfont: the MIDI synthesiser's sound font; none: looked up
    std::string soundFile;      // sound_file: write the mixed sound here, a frame's at each present
};

// The settings of this process, read on first use (and again after a platform reset).
const Settings& Current();
// Drops what Current() read, so that the next call reads the environment and file again.
void Forget();

// Reads settings from `environment` (a variable's value, or null when unset) and the ini
// file at `iniPath` (none when it does not exist; refused, with a line, when it cannot be read,
// is not a regular file or is larger than 64 KiB); each problem is one line in `problems`.
// Current() also names each GAMELAYER_ variable of the process that is no setting.
Settings Read(const std::function<const char*(const char*)>& environment, const char* iniPath,
              std::string* problems);

const char* Name(Scale scale);
const char* Name(Renderer renderer);

}  // namespace platform_common::settings

#endif
