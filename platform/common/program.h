// The running program's own file: /proc/self/exe on Linux; in the browser, the path the page
// gives the program (its thisProgram, "/starfield" for the star field's page).
#ifndef PLATFORM_COMMON_PROGRAM_H
#define PLATFORM_COMMON_PROGRAM_H

#include <string>

namespace platform_common {

// The program's absolute path, or an empty string where it cannot be told.
std::string ProgramPath();

}  // namespace platform_common

#endif
