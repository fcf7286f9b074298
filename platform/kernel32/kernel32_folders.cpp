// Names found in a folder without regard to case, as Windows finds them: the case folding of
// the scripts Windows-1251 names are written in, and the listings of folders kept between
// lookups. A folder is read once; inotify then reports every name made, renamed or removed in
// it, by this program or any other, and the kept listing follows those reports, so neither a
// change within one tick of the file system's clock nor the program's own saves make it read
// the folder again. The folder's device, inode and change times are compared at each lookup
// too: a change no report told of (on a network file system) makes it read afresh. Without
// inotify each lookup reads the folder.
#include "kernel32/kernel32_internal.h"

#include "common/hooks.h"
#include "common/state.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace {

// inotify, which the browser's file system lacks (emscripten declares it and has none): there
// no listing is kept, and each lookup reads the folder.
#ifdef __EMSCRIPTEN__
int OpenReports()
{
    errno = ENOSYS;
    return -1;
}
int Watch(int, const char*, uint32_t)
{
    errno = ENOSYS;
    return -1;
}
void Unwatch(int, int) {}
#else
int OpenReports() { return inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }
int Watch(int queue, const char* path, uint32_t mask)
{
    return inotify_add_watch(queue, path, mask);
}
void Unwatch(int queue, int watch) { inotify_rm_watch(queue, watch); }
#endif

// The next code point of UTF-8 text at `at` (malformed bytes stand for themselves).
uint32_t NextCodePoint(const char* text, size_t size, size_t& at)
{
    unsigned char lead = static_cast<unsigned char>(text[at++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t code = extra ? lead & (0x3F >> extra) : lead;
    for (int i = 0; i < extra; ++i) {
        if (at >= size || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return lead;
        code = code << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return code;
}

// Simple case folding of Latin (with Latin-1's letters) and Cyrillic. The C library's
// towlower depends on the process's locale, which a game never sets; this does not.
uint32_t Fold(uint32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;             // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;             // Ѐ..Џ
    if (c >= 0x490 && c <= 0x4BF && c % 2 == 0) return c + 1;  // Ґ and the other paired letters
    return c;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
        if (Fold(NextCodePoint(a.data(), a.size(), i)) !=
            Fold(NextCodePoint(b.data(), b.size(), j)))
            return false;
    return i == a.size() && j == b.size();
}

// FNV-1a over the folded code points: names that are the same without regard to case hash alike.
uint64_t FoldedHash(const std::string& name)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t at = 0; at < name.size();) {
        hash ^= Fold(NextCodePoint(name.data(), name.size(), at));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool IsDots(const char* name)
{
    return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2]));
}

using FolderId = std::pair<dev_t, ino_t>;

struct Listing {
    timespec modified;
    timespec changed;
    int watch;
    bool reported;  // reports changed the names since the times were taken
    uint64_t used;
    std::unordered_multimap<uint64_t, std::string> names;  // by FoldedHash

    void Add(const std::string& name)
    {
        uint64_t hash = FoldedHash(name);
        auto range = names.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == name) return;
        names.emplace(hash, name);
    }
    void Remove(const std::string& name)
    {
        auto range = names.equal_range(FoldedHash(name));
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == name) {
                names.erase(it);
                return;
            }
    }
    std::string Find(const std::string& name) const
    {
        auto range = names.equal_range(FoldedHash(name));
        for (auto it = range.first; it != range.second; ++it)
            if (SameIgnoringCase(it->second, name)) return it->second;
        return {};
    }
};

// A listing takes about 100 bytes a name; this many folders are kept (each with a watch), the
// least used let go.
constexpr size_t kKeptListings = 256;

constexpr uint32_t kReported =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR;

struct Folders {
    std::mutex mutex;
    int inotify = -1;
    bool inotifyTried = false;
    bool forked = false;
    std::map<FolderId, Listing> listings;
    std::unordered_map<int, FolderId> byWatch;
    uint64_t uses = 0;
    size_t folderReads = 0;
};

Folders& State() { return platform_common::KeptState<Folders>(); }

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void Forget(std::map<FolderId, Listing>::iterator it)
{
    Unwatch(State().inotify, it->second.watch);
    State().byWatch.erase(it->second.watch);
    State().listings.erase(it);
}

void ForgetAll()
{
    while (!State().listings.empty()) Forget(State().listings.begin());
}

// A child of fork shares the parent's inotify queue, whose reports only one of them would
// read: the child takes a queue of its own (and leaves the parent's watches alone).
void PrepareFork() { State().mutex.lock(); }
void ParentAfterFork() { State().mutex.unlock(); }
void ChildAfterFork()
{
    State().forked = true;
    State().mutex.unlock();
}

bool Inotify()
{
    if (State().forked) {
        State().forked = false;
        close(State().inotify);
        State().inotify = -1;
        State().inotifyTried = false;
        State().listings.clear();
        State().byWatch.clear();
    }
    if (!State().inotifyTried) {
        State().inotifyTried = true;
        State().inotify = OpenReports();
        static const int kAtFork = pthread_atfork(PrepareFork, ParentAfterFork, ChildAfterFork);
        (void)kAtFork;
    }
    return State().inotify >= 0;
}

// Applies every report queued so far to the listings.
void ReadReports()
{
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t size = read(State().inotify, buffer, sizeof buffer);
        if (size < 0 && errno == EINTR) continue;
        if (size <= 0) return;
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                ForgetAll();
                continue;
            }
            auto watched = State().byWatch.find(event->wd);
            if (watched == State().byWatch.end()) continue;
            auto it = State().listings.find(watched->second);
            if (it == State().listings.end() ||
                (event->mask & IN_IGNORED)) {  // the folder is gone, or its file system
                if (it != State().listings.end()) State().listings.erase(it);
                State().byWatch.erase(watched);
                continue;
            }
            Listing& listing = it->second;
            listing.reported = true;
            if (!event->len) continue;
            if (event->mask & (IN_CREATE | IN_MOVED_TO)) listing.Add(event->name);
            if (event->mask & (IN_DELETE | IN_MOVED_FROM)) listing.Remove(event->name);
        }
    }
}

// Every entry of the folder but "." and "..", each passed to `take`; false when it cannot be read.
template <typename Take>
bool ReadFolder(int folder, Take take)
{
    int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    ++State().folderReads;
    while (dirent* entry = readdir(dir))
        if (!IsDots(entry->d_name) && !take(entry->d_name)) break;
    closedir(dir);
    return true;
}

std::string Scan(int folder, const std::string& name)
{
    std::string found;
    ReadFolder(folder, [&](const char* entry) {
        if (!SameIgnoringCase(entry, name)) return true;
        found = entry;
        return false;
    });
    return found;
}

// The kept listing of the folder, read now where it is missing or out of date; null when the
// folder cannot be watched or read.
Listing* CurrentListing(int folder, const struct stat& st)
{
    const FolderId id{st.st_dev, st.st_ino};
    auto it = State().listings.find(id);
    if (it != State().listings.end()) {
        Listing& listing = it->second;
        if (SameTime(listing.modified, st.st_mtim) && SameTime(listing.changed, st.st_ctim))
            return &listing;
        if (listing.reported) {  // the reports already told of what changed the times
            listing.modified = st.st_mtim;
            listing.changed = st.st_ctim;
            listing.reported = false;
            return &listing;
        }
        Forget(it);
    }

    if (State().listings.size() >= kKeptListings) {
        auto oldest = State().listings.begin();
        for (auto candidate = State().listings.begin(); candidate != State().listings.end();
             ++candidate)
            if (candidate->second.used < oldest->second.used) oldest = candidate;
        Forget(oldest);
    }
    // Watched through the descriptor, so it is this folder even if a name on its path changed.
    char watched[40] = ".";
    if (folder != AT_FDCWD) std::snprintf(watched, sizeof watched, "/proc/self/fd/%d", folder);
    long armed = 0;
    int watch = platform_common::hooks::ShouldFail("inotify_add_watch", &armed)
                    ? -1
                    : Watch(State().inotify, watched, kReported);
    if (watch < 0) return nullptr;
    auto known = State().byWatch.find(watch);
    if (known != State().byWatch.end() &&
        known->second != id) {  // the watch of a folder since gone
        State().listings.erase(known->second);
        State().byWatch.erase(known);
    }
    // The times are those from before the watch: a change in between makes them differ, and
    // with no report yet the folder is read again at the next lookup.
    Listing listing{st.st_mtim, st.st_ctim, watch, false, 0, {}};
    if (!ReadFolder(folder, [&](const char* entry) {
            listing.Add(entry);
            return true;
        })) {
        Unwatch(State().inotify, watch);
        return nullptr;
    }
    State().byWatch[watch] = id;
    return &(State().listings[id] = std::move(listing));
}

}  // namespace

namespace platform_kernel32 {

std::string FindIgnoringCase(int folder, const std::string& name)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    if (!Inotify()) return Scan(folder, name);
    ReadReports();
    struct stat st {};
    if (fstatat(folder, ".", &st, 0) != 0 || !S_ISDIR(st.st_mode)) return {};
    Listing* listing = CurrentListing(folder, st);
    if (!listing) return Scan(folder, name);
    listing->used = ++State().uses;
    return listing->Find(name);
}

size_t FolderReads()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().folderReads;
}

}  // namespace platform_kernel32
