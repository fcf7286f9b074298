// The screenshot writer's temporary files ("<name>.~shot<k>.tmp") in a folder, for tests that
// check none is left behind.
#ifndef TESTS_GAME_SCREENSHOT_FILES_H
#define TESTS_GAME_SCREENSHOT_FILES_H

#include <filesystem>
#include <string>
#include <vector>

namespace screenshot_files {

inline std::vector<std::string> TemporariesIn(const std::filesystem::path& folder = ".")
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".~shot") != std::string::npos) names.push_back(name);
    }
    return names;
}

}  // namespace screenshot_files

#endif
