// Private declarations of advapi32: the registry's tree of keys, and the file that keeps it.
#ifndef PLATFORM_ADVAPI32_ADVAPI32_INTERNAL_H
#define PLATFORM_ADVAPI32_ADVAPI32_INTERNAL_H

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform_advapi32 {

struct Value {
    std::string name;  // as first written
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Keys and values are found without regard to case: the maps go by the folded name.
struct Key {
    std::string name;
    std::string className;    // RegCreateKeyExA's, given when the key was made
    bool isVolatile = false;  // not written to the file, nor is anything below it
    bool deleted = false;     // handles still open on a deleted key see ERROR_KEY_DELETED
    uint64_t written = 0;     // last change of the key or its values, FILETIME's units
    std::map<std::string, std::shared_ptr<Key>> subkeys;
    std::map<std::string, Value> values;
};

// A name folded for lookups: Latin and Cyrillic capitals (Windows-1251) to lower case.
std::string Fold(const std::string& name);

// The root of the tree: one key per predefined root (HKEY_CURRENT_USER ...), by its short name.
using Tree = std::shared_ptr<Key>;

// Where this program's registry lives: $XDG_CONFIG_HOME (or ~/.config)/gamelayer/registry/,
// named after the program.
std::string RegistryPath();

// Reads the registry file into a tree; a missing file gives an empty tree. A file that is no
// registry file, damaged or too large is renamed aside (one line on standard error) and an
// empty tree given.
Tree Load(const std::string& path);

// Writes the tree to the file as a whole new file renamed into place; false when it could not
// be written (the file stays as it was).
bool Save(const std::string& path, const Key& root);

// The largest registry file read (bigger ones are set aside) and the largest value taken.
constexpr size_t kMaxFileSize = 16u << 20;
constexpr size_t kMaxValueSize = 1u << 20;

}  // namespace platform_advapi32

#endif
