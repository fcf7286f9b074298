// The registry calls over the program's own tree of keys (advapi32_store.cpp keeps it in a
// file): keys and values found without regard to case, Windows' access rights of each handle,
// and every change written through at once.
#include <windows.h>

#include "advapi32/advapi32_internal.h"
#include "common/hooks.h"
#include "common/state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/stat.h>

namespace {

using platform_advapi32::Fold;
using platform_advapi32::Key;
using platform_advapi32::Value;

// What an open handle stands for. Each registry call takes the lock, turns its HKEY into an Open
// through Check, and works on the shared Key; calls that change a non-volatile key then write the
// whole tree through Persist. The shared pointer keeps a deleted key's object alive until its last
// handle is closed, so that Check can still report the deletion.
struct Open {
    std::shared_ptr<Key> key;
    REGSAM access;
};

struct Registry {
    // Guards everything below. It is not recursive: the exported calls take it, the helpers rely
    // on their caller holding it, and RegCreateKeyA and RegOpenKeyA leave it to the Ex calls they
    // forward to.
    std::mutex mutex;
    bool loaded = false;
    std::string path;
    std::shared_ptr<Key> root;
    std::map<uintptr_t, Open> handles;
    uintptr_t nextHandle = 0x2000;  // step 4, never given twice
    bool saveFailed = false;
};

Registry& State() { return platform_common::KeptState<Registry>(); }

// A reset closes every key and forgets the tree: the next call reads the file again, from the
// place the environment names then.
const int kRegistered = (platform_common::hooks::OnReset([] {
                             // nextHandle is left as it is, so a handle from before the reset
                             // cannot match one given afterwards.
                             std::lock_guard<std::mutex> lock(State().mutex);
                             State().handles.clear();
                             State().root.reset();
                             State().loaded = false;
                             State().saveFailed = false;
                         }),
                         0);

const struct {
    uintptr_t handle;
    const char* name;
} kRoots[] = {
    {0x80000000u, "HKCR"}, {0x80000001u, "HKCU"}, {0x80000002u, "HKLM"},
    {0x80000003u, "HKU"},  {0x80000005u, "HKCC"},
};

// FILETIME's count of 100 ns since 1601 for a time in seconds and nanoseconds since 1970.
uint64_t FileTime(const timespec& at)
{
    // Seconds from 1601 to 1970. One second and 250 ns after 1970 gives 116444736010000002: the
    // seconds times ten million, plus 2 for the nanoseconds, rounded down.
    constexpr uint64_t kFrom1601 = 11644473600ull;
    return (static_cast<uint64_t>(at.tv_sec) + kFrom1601) * 10000000ull +
           static_cast<uint64_t>(at.tv_nsec) / 100;
}

uint64_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return FileTime(now);
}

// Keys read from the file were last written when the file was.
void Stamp(Key& key, uint64_t written)
{
    key.written = written;
    for (auto& entry : key.subkeys) Stamp(*entry.second, written);
}

// Caller holds the lock.
Key& Root()
{
    Registry& state = State();
    // Loading waits for the first call that needs the tree. Without a file to take a time from,
    // the keys are stamped with the present time.
    if (!state.loaded) {
        state.path = platform_advapi32::RegistryPath();
        state.root = platform_advapi32::Load(state.path);
        struct stat file {};
        Stamp(*state.root, stat(state.path.c_str(), &file) == 0 ? FileTime(file.st_mtim) : Now());
        state.loaded = true;
    }
    return *state.root;
}

// The key a handle stands for (a predefined root, with every right), or null.
bool Resolve(HKEY handle, Open* open)
{
    auto value = reinterpret_cast<uintptr_t>(handle);
    for (const auto& root : kRoots) {
        if (value != root.handle) continue;
        // A predefined root missing from the tree is made on first use, so these handles resolve
        // even with an empty registry. That alone writes nothing to the file.
        auto& key = Root().subkeys[Fold(root.name)];
        if (!key) {
            key = std::make_shared<Key>();
            key->name = root.name;
            key->written = Now();
        }
        *open = Open{key, KEY_ALL_ACCESS};
        return true;
    }
    auto it = State().handles.find(value);
    if (it == State().handles.end()) return false;
    Root();
    *open = it->second;
    return true;
}

void Persist()
{
    Registry& state = State();
    // Saves the whole tree, not just the changed key. A failure is not passed on: the change stays
    // in memory, the calling function still reports success, and the next change tries the file
    // again.
    if (platform_advapi32::Save(state.path, *state.root)) {
        state.saveFailed = false;
    } else if (!state.saveFailed) {
        state.saveFailed = true;  // said once until a write succeeds again
        std::fprintf(stderr, "registry: %s cannot be written; changes are kept until the end\n",
                     state.path.c_str());
    }
}

// Splits a subkey path at its backslashes; empty parts are skipped, as Windows does. False
// for a path that starts with a backslash.
bool Parts(LPCSTR subKey, std::vector<std::string>* parts)
{
    parts->clear();
    if (!subKey) return true;
    if (subKey[0] == '\\') return false;
    std::string part;
    for (const char* c = subKey;; ++c) {
        // The terminating zero ends a part just as a backslash does, so the last part is stored
        // too: "a\\b\" gives "a" and "b". A null or empty path gives no parts, which the callers
        // take as the handle's own key.
        if (*c == '\\' || !*c) {
            if (!part.empty()) parts->push_back(part);
            part.clear();
            if (!*c) break;
        } else {
            part += *c;
        }
    }
    return true;
}

HKEY NewHandle(std::shared_ptr<Key> key, REGSAM access)
{
    // The rights asked for are stored as they are; Check compares them with what each later call
    // needs.
    uintptr_t handle = State().nextHandle;
    State().nextHandle += 4;
    State().handles[handle] = Open{std::move(key), access};
    return reinterpret_cast<HKEY>(handle);
}

// Checks a handle for a call that needs `rights`: the error to give, or ERROR_SUCCESS.
LONG Check(HKEY handle, REGSAM rights, Open* open)
{
    // The order decides which error is seen: an unknown handle, then a deleted key, then missing
    // rights. With `rights` 0 any open handle passes the last test.
    if (!Resolve(handle, open)) return ERROR_INVALID_HANDLE;
    if (open->key->deleted) return ERROR_KEY_DELETED;
    if (rights && (open->access & rights) != rights) return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// The size a value reads as: a string stored without its zero is given one.
bool NeedsZero(const Value& value)
{
    bool string = value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ;
    // Empty data gets no zero and reads as 0 bytes, while "abc" stored as 3 bytes reads as 4.
    return string && !value.data.empty() && value.data.back() != 0;
}

// Copies a value's data out as RegQueryValueEx and RegEnumValue do.
LONG GiveData(const Value& value, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    if (type) *type = value.type;
    // Type and size are set before the room is tested, so a caller can ask with null data or a
    // short buffer and then retry. For 4 bytes and room for 3, *dataSize becomes 4, the result is
    // ERROR_MORE_DATA and the buffer is untouched.
    DWORD size = static_cast<DWORD>(value.data.size()) + (NeedsZero(value) ? 1 : 0);
    if (!dataSize) return ERROR_SUCCESS;
    DWORD room = *dataSize;
    *dataSize = size;
    if (!data) return ERROR_SUCCESS;
    if (room < size) return ERROR_MORE_DATA;
    if (!value.data.empty()) std::memcpy(data, value.data.data(), value.data.size());
    if (NeedsZero(value)) data[value.data.size()] = 0;
    return ERROR_SUCCESS;
}

// A key's class as RegEnumKeyExA and RegQueryInfoKeyA give it: in characters, without the zero.
LONG GiveClass(const Key& key, LPSTR className, LPDWORD classSize)
{
    if (className && !classSize) return ERROR_INVALID_PARAMETER;
    if (!classSize) return ERROR_SUCCESS;
    DWORD room = *classSize;
    *classSize = static_cast<DWORD>(key.className.size());
    if (!className || room == 0) return ERROR_SUCCESS;
    // The room going in counts the terminating zero, the size coming out does not: "abc" needs
    // room for 4 and returns 3. Room for 0 characters is no error; just the size is given.
    if (room <= key.className.size()) return ERROR_MORE_DATA;
    std::memcpy(className, key.className.c_str(), key.className.size() + 1);
    return ERROR_SUCCESS;
}

FILETIME AsFileTime(uint64_t written)
{
    // The low 32 bits come first, then the high ones.
    return FILETIME{static_cast<DWORD>(written), static_cast<DWORD>(written >> 32)};
}

}  // namespace

// Walks the path one part at a time, making the keys that are missing, and gives a handle to the
// last one. A path without parts opens the handle's own key again.
LSTATUS WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR className, DWORD options,
                               REGSAM access, LPSECURITY_ATTRIBUTES, PHKEY result,
                               LPDWORD disposition)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(State().mutex);
    Open open;
    if (LONG error = Check(key, 0, &open)) return error;
    std::vector<std::string> parts;
    if (!Parts(subKey, &parts)) return ERROR_BAD_PATHNAME;
    std::shared_ptr<Key> at = open.key;
    bool created = false;
    for (const std::string& part : parts) {
        // The lookup itself inserts an empty entry when the name is missing; `child` refers to
        // that entry in the map and is filled in below.
        auto& child = at->subkeys[Fold(part)];
        if (!child) {
            if (!(open.access & KEY_CREATE_SUB_KEY) && at == open.key) {
                // Takes back the null entry the lookup made; other code follows every subkey
                // pointer without testing it.
                at->subkeys.erase(Fold(part));
                return ERROR_ACCESS_DENIED;
            }
            child = std::make_shared<Key>();
            child->name = part;
            // A key below a volatile one becomes volatile whatever the options say, because
            // nothing below a volatile key is saved.
            child->isVolatile = at->isVolatile || (options & REG_OPTION_VOLATILE);
            child->written = Now();
            // The class goes to the last key of the path only. Comparing addresses rather than
            // text keeps the two parts of "a\a" apart.
            if (className && &part == &parts.back()) child->className = className;
            created = true;
        }
        at = child;
    }
    *result = NewHandle(at, access);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    // Below a new key every further part is new as well and shares its volatility, so the last key
    // answers for all that were made.
    if (created && !at->isVolatile) Persist();
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result)
{
    return RegCreateKeyExA(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, result, nullptr);
}

// Unlike RegCreateKeyExA this uses find, so a missing part leaves no entry behind. *result is set
// only on success.
LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(State().mutex);
    Open open;
    if (LONG error = Check(key, 0, &open)) return error;
    std::vector<std::string> parts;
    if (!Parts(subKey, &parts)) return ERROR_BAD_PATHNAME;
    std::shared_ptr<Key> at = open.key;
    for (const std::string& part : parts) {
        auto it = at->subkeys.find(Fold(part));
        if (it == at->subkeys.end()) return ERROR_FILE_NOT_FOUND;
        at = it->second;
    }
    *result = NewHandle(at, access);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result)
{
    return RegOpenKeyExA(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LSTATUS WINAPI RegCloseKey(HKEY key)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    auto value = reinterpret_cast<uintptr_t>(key);
    // Closing a predefined root succeeds and does nothing; it stays usable. Any other handle works
    // once: closing it again gives ERROR_INVALID_HANDLE, as its number is not given out again.
    for (const auto& root : kRoots)
        if (value == root.handle) return ERROR_SUCCESS;
    return State().handles.erase(value) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                                LPDWORD dataSize)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Open open;
    if (LONG error = Check(key, KEY_QUERY_VALUE, &open)) return error;
    // Tested before the lookup, so that this error wins over ERROR_FILE_NOT_FOUND.
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    // A null name and "" both mean the key's unnamed value.
    auto it = open.key->values.find(Fold(valueName ? valueName : ""));
    if (it == open.key->values.end()) return ERROR_FILE_NOT_FOUND;
    return GiveData(it->second, type, data, dataSize);
}

LSTATUS WINAPI RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                              DWORD dataSize)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Open open;
    if (LONG error = Check(key, KEY_SET_VALUE, &open)) return error;
    if (!data && dataSize) return ERROR_NOACCESS;
    // A value of exactly kMaxValueSize, 1048576 bytes, is still taken.
    if (dataSize > platform_advapi32::kMaxValueSize) return ERROR_NOT_ENOUGH_MEMORY;
    std::string name = valueName ? valueName : "";
    Value& value = open.key->values[Fold(name)];
    // An existing value keeps the spelling it was first given: setting "SPEED" over "Speed"
    // changes the type and data but not the name listed.
    if (value.name.empty()) value.name = name;
    value.type = type;
    value.data.assign(data, data + dataSize);
    open.key->written = Now();
    if (!open.key->isVolatile) Persist();
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegDeleteValueA(HKEY key, LPCSTR valueName)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Open open;
    if (LONG error = Check(key, KEY_SET_VALUE, &open)) return error;
    if (!open.key->values.erase(Fold(valueName ? valueName : ""))) return ERROR_FILE_NOT_FOUND;
    open.key->written = Now();
    if (!open.key->isVolatile) Persist();
    return ERROR_SUCCESS;
}

// Deletes a key without subkeys; "" deletes the key the handle names.
LSTATUS WINAPI RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    // Null is refused here, though Parts would read it as the handle's own key: only an explicit
    // "" may delete that.
    if (!subKey) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(State().mutex);
    Open open;
    if (LONG error = Check(key, 0, &open)) return error;
    std::vector<std::string> parts;
    if (!Parts(subKey, &parts)) return ERROR_BAD_PATHNAME;
    // The parent of the key to delete: the handle's own key's parent needs a walk from the root.
    std::shared_ptr<Key> parent;
    std::string last;
    if (parts.empty()) {
        // Keys hold no link to their parent, so the tree is searched depth first. The match is by
        // object, not by name, since keys under different parents can share a name.
        std::vector<std::shared_ptr<Key>> stack{State().root};
        while (!stack.empty() && !parent) {
            std::shared_ptr<Key> at = stack.back();
            stack.pop_back();
            for (auto& entry : at->subkeys) {
                if (entry.second == open.key) {
                    parent = at;
                    last = entry.first;
                    break;
                }
                stack.push_back(entry.second);
            }
        }
        // A key directly below the top of the tree is one of the predefined roots.
        if (!parent || parent == State().root) return ERROR_ACCESS_DENIED;  // a root stays
    } else {
        parent = open.key;
        // Stops one part short: for "a\b\c" the parent is found through a and b, and c is the key
        // to delete.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            auto it = parent->subkeys.find(Fold(parts[i]));
            if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
            parent = it->second;
        }
        last = Fold(parts.back());
    }
    auto it = parent->subkeys.find(last);
    if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    if (!it->second->subkeys.empty()) return ERROR_ACCESS_DENIED;
    // Read before the erase, which may free the key if no handle holds it.
    bool wasVolatile = it->second->isVolatile;
    // Open handles share this object, so their next call gets ERROR_KEY_DELETED from Check.
    it->second->deleted = true;
    parent->subkeys.erase(it);
    if (!wasVolatile) Persist();
    return ERROR_SUCCESS;
}

// Subkeys and values are listed in the order of their names without regard to case, as Wine
// lists them (Windows documents no order).
LSTATUS WINAPI RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD,
                             LPSTR className, LPDWORD classSize, PFILETIME lastWriteTime)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Open open;
    if (LONG error = Check(key, KEY_ENUMERATE_SUB_KEYS, &open)) return error;
    if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
    // The index is a position in the sorted map, so adding or deleting a key shifts those after
    // it: once subkey 0 is deleted, the next one is subkey 0.
    if (index >= open.key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    auto it = open.key->subkeys.begin();
    std::advance(it, index);
    const std::string& found = it->second->name;
    // The room must include the terminating zero: "abc" needs 4 and 3 comes back. When it is too
    // short, *nameSize is not changed.
    if (*nameSize <= found.size()) return ERROR_MORE_DATA;
    std::memcpy(name, found.c_str(), found.size() + 1);
    *nameSize = static_cast<DWORD>(found.size());
    // The name has been given by now, even if the class does not fit.
    if (LONG error = GiveClass(*it->second, className, classSize)) return error;
    if (lastWriteTime) *lastWriteTime = AsFileTime(it->second->written);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD,
                             LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Open open;
    if (LONG error = Check(key, KEY_QUERY_VALUE, &open)) return error;
    if (!valueName || !valueNameSize) return ERROR_INVALID_PARAMETER;
    if (index >= open.key->values.size()) return ERROR_NO_MORE_ITEMS;
    auto it = open.key->values.begin();
    std::advance(it, index);
    const Value& value = it->second;
    if (*valueNameSize <= value.name.size()) return ERROR_MORE_DATA;
    std::memcpy(valueName, value.name.c_str(), value.name.size() + 1);
    *valueNameSize = static_cast<DWORD>(value.name.size());
    // If only the data does not fit, *valueNameSize already holds the name's length. A retry must
    // set it again: after "abc" it is 3, which is too short for the same name.
    return GiveData(value, type, data, dataSize);
}

// Every change is written through already.
LSTATUS WINAPI RegFlushKey(HKEY key)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Open open;
    return Check(key, 0, &open);
}

// Lengths are in characters without the terminating zero, data sizes in bytes as
// RegQueryValueExA gives them; the handle needs KEY_QUERY_VALUE.
LSTATUS WINAPI RegQueryInfoKeyA(HKEY key, LPSTR className, LPDWORD classSize, LPDWORD,
                                LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                                LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                                LPDWORD securityDescriptorSize, PFILETIME lastWriteTime)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Open open;
    if (LONG error = Check(key, KEY_QUERY_VALUE, &open)) return error;
    const Key& at = *open.key;
    // A class buffer that is too short ends the call here, before any count or length is set.
    if (LONG error = GiveClass(at, className, classSize)) return error;
    DWORD longestKey = 0, longestClass = 0, longestName = 0, largest = 0;
    for (const auto& entry : at.subkeys) {
        longestKey = std::max(longestKey, static_cast<DWORD>(entry.second->name.size()));
        longestClass = std::max(longestClass, static_cast<DWORD>(entry.second->className.size()));
    }
    for (const auto& entry : at.values) {
        longestName = std::max(longestName, static_cast<DWORD>(entry.second.name.size()));
        // Counts the added zero as GiveData does, so a buffer of maxValueLength bytes holds any
        // value of the key. The name lengths need one more character for their zero.
        DWORD size =
            static_cast<DWORD>(entry.second.data.size()) + (NeedsZero(entry.second) ? 1 : 0);
        largest = std::max(largest, size);
    }
    if (subKeys) *subKeys = static_cast<DWORD>(at.subkeys.size());
    if (maxSubKeyLength) *maxSubKeyLength = longestKey;
    if (maxClassLength) *maxClassLength = longestClass;
    if (values) *values = static_cast<DWORD>(at.values.size());
    if (maxValueNameLength) *maxValueNameLength = longestName;
    if (maxValueLength) *maxValueLength = largest;
    if (securityDescriptorSize) *securityDescriptorSize = 0;
    if (lastWriteTime) *lastWriteTime = AsFileTime(at.written);
    return ERROR_SUCCESS;
}
