// Win32 files over POSIX descriptors: regular files only, Win32 creation and sharing rules
// among this process's handles, Win32 error codes; folders; the thread's last error.
#include <windows.h>

#include "testing.h"
#include "common/codepage1251.h"
#include "common/hooks.h"
#include "common/state.h"
#include "kernel32/kernel32_internal.h"

#include <cerrno>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr DWORD kErrorGenFailure = 31;  // ERROR_GEN_FAILURE

thread_local DWORD t_lastError = 0;

struct OpenFile {
    int fd;
    DWORD access;
    DWORD share;
    dev_t device;
    ino_t inode;
};

struct Files {
    std::mutex mutex;
    std::map<uintptr_t, OpenFile> files;
    // Handle values step by 4 from here and are never handed out twice.
    uintptr_t nextHandle = 0x104;
    // Close handles of kernel objects other than files (mappings, events), each its own kind.
    bool (*objectClosers[4])(HANDLE) = {};
};

Files& State() { return platform_common::KeptState<Files>(); }

void CloseAll()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    for (auto& entry : State().files) close(entry.second.fd);
    State().files.clear();
}

const int kRegistered = (platform_common::hooks::OnReset(CloseAll), 0);

DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return kErrorGenFailure;
    }
}

// ENOENT for `path` means a missing folder when its parent is not an existing directory.
DWORD NotFoundError(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
    struct stat parent {};
    if (stat(path.substr(0, slash).c_str(), &parent) != 0 || !S_ISDIR(parent.st_mode))
        return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
}

DWORD OpenError(const std::string& path, int error)
{
    return error == ENOENT ? NotFoundError(path) : ErrorFromErrno(error);
}

// Whether an open with `access` and `share` may coexist with an existing handle. Handles
// without read or write access take no part in sharing.
bool SharingAllows(const OpenFile& open, DWORD access, DWORD share)
{
    const DWORD data = GENERIC_READ | GENERIC_WRITE;
    if (!(access & data) || !(open.access & data)) return true;
    if ((access & GENERIC_READ) && !(open.share & FILE_SHARE_READ)) return false;
    if ((access & GENERIC_WRITE) && !(open.share & FILE_SHARE_WRITE)) return false;
    if ((open.access & GENERIC_READ) && !(share & FILE_SHARE_READ)) return false;
    if ((open.access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return false;
    return true;
}

// The open file behind a handle, or null with ERROR_INVALID_HANDLE. Caller holds State().mutex.
OpenFile* Lookup(HANDLE handle)
{
    auto it = State().files.find(reinterpret_cast<uintptr_t>(handle));
    if (it == State().files.end()) {
        t_lastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    return &it->second;
}

HANDLE Fail(DWORD error)
{
    t_lastError = error;
    return INVALID_HANDLE_VALUE;
}

}  // namespace

namespace platform_kernel32 {

HANDLE NewHandle()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    uintptr_t handle = State().nextHandle;
    State().nextHandle += 4;
    return reinterpret_cast<HANDLE>(handle);
}

int DuplicateFileDescriptor(HANDLE file, DWORD* access)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    OpenFile* open = Lookup(file);
    if (!open) return -1;
    int fd = fcntl(open->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        t_lastError = ErrorFromErrno(errno);
        return -1;
    }
    *access = open->access;
    return fd;
}

void SetObjectCloser(bool (*close)(HANDLE object))
{
    std::lock_guard<std::mutex> lock(State().mutex);
    for (auto& slot : State().objectClosers)
        if (!slot || slot == close) {
            slot = close;
            return;
        }
    std::abort();  // more kinds of kernel object than slots: a build fault
}

}  // namespace platform_kernel32

HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                          DWORD creation, DWORD, HANDLE)
{
    long armed = 0;
    if (platform_common::hooks::ShouldFail("CreateFileA", &armed))
        return Fail(static_cast<DWORD>(armed));
    if (!fileName) return Fail(ERROR_INVALID_PARAMETER);
    if (!*fileName) return Fail(ERROR_PATH_NOT_FOUND);
    if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING) return Fail(ERROR_INVALID_PARAMETER);
    if (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))
        return Fail(ERROR_INVALID_PARAMETER);

    std::string path = platform_kernel32::HostPath(fileName);
    std::lock_guard<std::mutex> lock(State().mutex);

    // Sharing is decided before anything touches the file, so a refused open truncates nothing.
    struct stat before {};
    bool existed = stat(path.c_str(), &before) == 0;
    if (existed) {
        // Only regular files open: a folder, a FIFO or a device is refused as Windows refuses
        // a folder, before open() could wait for a FIFO's other end.
        if (!S_ISREG(before.st_mode)) return Fail(ERROR_ACCESS_DENIED);
        if (creation == CREATE_NEW) return Fail(ERROR_FILE_EXISTS);
        for (const auto& entry : State().files) {
            const OpenFile& open = entry.second;
            if (open.device == before.st_dev && open.inode == before.st_ino &&
                !SharingAllows(open, access, shareMode))
                return Fail(ERROR_SHARING_VIOLATION);
        }
    }

    // Without waiting: should the path have become a FIFO since, open() returns at once.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
    flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    switch (creation) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: break;
    }
    // Win32 creates and truncates through handles without write access too.
    if ((flags & O_TRUNC) && !write) flags = (flags & ~O_ACCMODE) | O_RDWR;

    int fd;
    do {
        fd = open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Fail(OpenError(path, errno));

    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        return Fail(ERROR_ACCESS_DENIED);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    uintptr_t handle = State().nextHandle;
    State().nextHandle += 4;
    State().files[handle] = OpenFile{fd, access, shareMode, opened.st_dev, opened.st_ino};
    bool reportExisting = existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS);
    t_lastError = reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
    return reinterpret_cast<HANDLE>(handle);
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read,
                     LPOVERLAPPED overlapped)
{
    if (read) *read = 0;
    std::lock_guard<std::mutex> lock(State().mutex);
    OpenFile* open = Lookup(file);
    if (!open) return FALSE;
    if (overlapped || (!buffer && toRead)) {
        t_lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    if (!(open->access & GENERIC_READ)) {
        t_lastError = ERROR_ACCESS_DENIED;
        return FALSE;
    }
    DWORD done = 0;
    while (done < toRead) {
        ssize_t n = ::read(open->fd, static_cast<char*>(buffer) + done, toRead - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (read) *read = done;
            t_lastError = ErrorFromErrno(errno);
            return FALSE;
        }
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    if (read) *read = done;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                      LPOVERLAPPED overlapped)
{
    if (written) *written = 0;
    std::lock_guard<std::mutex> lock(State().mutex);
    OpenFile* open = Lookup(file);
    if (!open) return FALSE;
    if (overlapped || (!buffer && toWrite)) {
        t_lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    if (!(open->access & GENERIC_WRITE)) {
        t_lastError = ERROR_ACCESS_DENIED;
        return FALSE;
    }
    DWORD done = 0;
    while (done < toWrite) {
        ssize_t n = ::write(open->fd, static_cast<const char*>(buffer) + done, toWrite - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (written) *written = done;
            t_lastError = n < 0 ? ErrorFromErrno(errno) : ERROR_DISK_FULL;
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (written) *written = done;
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    OpenFile* open = Lookup(file);
    if (!open) return INVALID_SET_FILE_POINTER;
    // Without the high word the distance is a signed 32-bit number.
    int64_t offset = distanceHigh
                         ? static_cast<int64_t>(
                               (static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                               static_cast<uint32_t>(distance))
                         : static_cast<int64_t>(distance);
    int64_t base;
    if (method == FILE_BEGIN) {
        base = 0;
    } else if (method == FILE_CURRENT) {
        base = lseek(open->fd, 0, SEEK_CUR);
    } else if (method == FILE_END) {
        struct stat st {};
        base = fstat(open->fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
    } else {
        t_lastError = ERROR_INVALID_PARAMETER;
        return INVALID_SET_FILE_POINTER;
    }
    if (base < 0) {
        t_lastError = ErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) {
        t_lastError = ERROR_NEGATIVE_SEEK;
        return INVALID_SET_FILE_POINTER;
    }
    int64_t target = base + offset;
    if (!distanceHigh && target > static_cast<int64_t>(UINT32_MAX) - 1) {
        t_lastError = ERROR_INVALID_PARAMETER;
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(open->fd, static_cast<off_t>(target), SEEK_SET) < 0) {
        t_lastError = ErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
    // A low word of 0xFFFFFFFF is a valid position; the cleared last error says so.
    t_lastError = NO_ERROR;
    return static_cast<DWORD>(target);
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    OpenFile* open = Lookup(file);
    if (!open) return INVALID_FILE_SIZE;
    struct stat st {};
    if (fstat(open->fd, &st) != 0) {
        t_lastError = ErrorFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    t_lastError = NO_ERROR;
    return static_cast<DWORD>(size);
}

BOOL WINAPI CloseHandle(HANDLE object)
{
    std::unique_lock<std::mutex> lock(State().mutex);
    auto it = State().files.find(reinterpret_cast<uintptr_t>(object));
    if (it == State().files.end()) {
        bool (*closers[4])(HANDLE);
        std::memcpy(closers, State().objectClosers, sizeof(closers));
        lock.unlock();
        for (auto closer : closers)
            if (closer && closer(object)) return TRUE;
        t_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    close(it->second.fd);
    State().files.erase(it);
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR fileName)
{
    if (!fileName || !*fileName) {
        t_lastError = fileName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    std::string path = platform_kernel32::HostPath(fileName);
    std::lock_guard<std::mutex> lock(State().mutex);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        t_lastError = OpenError(path, errno);
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        t_lastError = ERROR_ACCESS_DENIED;
        return FALSE;
    }
    for (const auto& entry : State().files) {
        const OpenFile& open = entry.second;
        if (open.device == st.st_dev && open.inode == st.st_ino &&
            !(open.share & FILE_SHARE_DELETE)) {
            t_lastError = ERROR_SHARING_VIOLATION;
            return FALSE;
        }
    }
    if (unlink(path.c_str()) != 0) {
        t_lastError = OpenError(path, errno);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetLastError(void) { return t_lastError; }

void WINAPI SetLastError(DWORD error) { t_lastError = error; }

BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES)
{
    if (!pathName) {
        t_lastError = ERROR_PATH_NOT_FOUND;
        return FALSE;
    }
    std::string path = platform_kernel32::HostPath(pathName);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) {
        t_lastError = ERROR_PATH_NOT_FOUND;
        return FALSE;
    }
    if (mkdir(path.c_str(), 0777) != 0) {
        // A file of that name counts as the folder existing, as on Windows.
        t_lastError = errno == EEXIST ? ERROR_ALREADY_EXISTS : OpenError(path, errno);
        if (errno == ENOENT) t_lastError = ERROR_PATH_NOT_FOUND;
        return FALSE;
    }
    return TRUE;
}
