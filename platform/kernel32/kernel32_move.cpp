// MoveFileExA over rename(2): a file or folder renamed on its volume, replacing an existing file
// only when asked, with Win32 error codes. The rename is atomic: another process sees the old
// file or the new one, never a mixture.
#include <windows.h>

#include "common/hooks.h"
#include "kernel32/kernel32_internal.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr DWORD kErrorGenFailure = 31;  // ERROR_GEN_FAILURE

// Names are found without regard to case, as the other file calls find them.
std::string PosixPath(const char* name) { return platform_kernel32::HostPath(name); }

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing file, or a missing folder on the way to it.
DWORD MissingError(const std::string& path)
{
    return IsFolder(FolderOf(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

DWORD RenameError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST: return ERROR_ACCESS_DENIED;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return kErrorGenFailure;
    }
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// Makes the rename itself durable: the folder that now holds the name is written out.
void SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// rename() that refuses to replace an existing name (EEXIST). The browser's file system has no
// renameat2, and no other process or thread that could make the name meanwhile: the check
// before is enough there.
int RenameNoReplace(const char* from, const char* to)
{
#ifdef __EMSCRIPTEN__
    struct stat existing {};
    if (lstat(to, &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from, to);
#else
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}

}  // namespace

BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags)
{
    long armed = 0;
    if (platform_common::hooks::ShouldFail("MoveFileExA", &armed))
        return Fail(static_cast<DWORD>(armed));
    // Copying across volumes and moves at the next boot are not offered here.
    if (!existingFileName || !newFileName ||
        (flags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!*existingFileName || !*newFileName) return Fail(ERROR_PATH_NOT_FOUND);

    const std::string from = PosixPath(existingFileName);
    const std::string to = PosixPath(newFileName);
    struct stat source {};
    if (lstat(from.c_str(), &source) != 0)
        return Fail(errno == ENOENT ? MissingError(from) : RenameError(errno));
    if (!IsFolder(FolderOf(to))) return Fail(ERROR_PATH_NOT_FOUND);

    struct stat target {};
    const bool exists = lstat(to.c_str(), &target) == 0;
    if (exists && !(source.st_dev == target.st_dev && source.st_ino == target.st_ino)) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
        if (S_ISDIR(target.st_mode) || S_ISDIR(source.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    }
    // Without MOVEFILE_REPLACE_EXISTING a name that appears meanwhile is not replaced either.
    const int moved = flags & MOVEFILE_REPLACE_EXISTING ? rename(from.c_str(), to.c_str())
                                                        : RenameNoReplace(from.c_str(), to.c_str());
    if (moved != 0) {
        if (errno == EEXIST && !(flags & MOVEFILE_REPLACE_EXISTING))
            return Fail(ERROR_ALREADY_EXISTS);
        if (errno == EINVAL && !(flags & MOVEFILE_REPLACE_EXISTING) && !exists) {
            // A file system without RENAME_NOREPLACE: the name was free a moment ago.
            if (rename(from.c_str(), to.c_str()) != 0) return Fail(RenameError(errno));
        } else {
            return Fail(RenameError(errno));
        }
    }
    if (flags & MOVEFILE_WRITE_THROUGH) SyncFolder(FolderOf(to));
    return TRUE;
}
