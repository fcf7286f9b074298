// Read-only file mapping over mmap: a mapping object keeps a descriptor of its file and the
// mapped size; a view is an mmap'd region that, as on Windows, outlives every handle closed
// after it was made.
#include <windows.h>

#include "common/hooks.h"
#include "common/state.h"
#include "kernel32/kernel32_internal.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Views start at multiples of Windows' allocation granularity.
constexpr uint64_t kAllocationGranularity = 65536;

struct Mapping {
    int fd;
    uint64_t size;
};

struct Mappings {
    std::mutex mutex;
    std::map<uintptr_t, Mapping> mappings;
    std::map<uintptr_t, size_t> views;  // base address -> length
};

Mappings& State() { return platform_common::KeptState<Mappings>(); }

bool CloseMapping(HANDLE object)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    auto it = State().mappings.find(reinterpret_cast<uintptr_t>(object));
    if (it == State().mappings.end()) return false;
    close(it->second.fd);
    State().mappings.erase(it);
    return true;
}

// Mapping handles go with the files at a reset; views stay, since the test may still read them.
void CloseAllMappings()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    for (auto& entry : State().mappings) close(entry.second.fd);
    State().mappings.clear();
}

const bool kRegistered = (platform_kernel32::SetObjectCloser(&CloseMapping),
                          platform_common::hooks::OnReset(&CloseAllMappings), true);

bool Armed(const char* name)
{
    long armed = 0;
    if (!platform_common::hooks::ShouldFail(name, &armed)) return false;
    SetLastError(static_cast<DWORD>(armed));
    return true;
}

HANDLE FailMapping(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

}  // namespace

// Only unnamed PAGE_READONLY mappings of files opened for reading; the size may not exceed the
// file's, since a read-only mapping cannot grow the file.
HANDLE WINAPI CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect,
                                 DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR name)
{
    if (Armed("CreateFileMappingA")) return nullptr;
    if (name || protect != PAGE_READONLY || file == INVALID_HANDLE_VALUE)
        return FailMapping(ERROR_INVALID_PARAMETER);
    DWORD access = 0;
    int fd = platform_kernel32::DuplicateFileDescriptor(file, &access);
    if (fd < 0) return nullptr;
    struct stat st {};
    DWORD error = NO_ERROR;
    uint64_t size = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    if (!(access & GENERIC_READ)) {
        error = ERROR_ACCESS_DENIED;
    } else if (fstat(fd, &st) != 0) {
        error = ERROR_INVALID_HANDLE;
    } else if (size == 0 && st.st_size == 0) {
        error = ERROR_FILE_INVALID;
    } else if (size > static_cast<uint64_t>(st.st_size)) {
        error = ERROR_NOT_ENOUGH_MEMORY;
    }
    if (error != NO_ERROR) {
        close(fd);
        return FailMapping(error);
    }
    if (size == 0) size = static_cast<uint64_t>(st.st_size);
    HANDLE handle = platform_kernel32::NewHandle();
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        State().mappings[reinterpret_cast<uintptr_t>(handle)] = Mapping{fd, size};
    }
    SetLastError(NO_ERROR);
    return handle;
}

LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                            SIZE_T bytes)
{
    if (Armed("MapViewOfFile")) return nullptr;
    std::lock_guard<std::mutex> lock(State().mutex);
    auto it = State().mappings.find(reinterpret_cast<uintptr_t>(mapping));
    if (it == State().mappings.end()) return FailMapping(ERROR_INVALID_HANDLE);
    const Mapping& map = it->second;
    if (access & FILE_MAP_WRITE) return FailMapping(ERROR_ACCESS_DENIED);
    if (!(access & FILE_MAP_READ)) return FailMapping(ERROR_INVALID_PARAMETER);
    uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
    if (offset % kAllocationGranularity != 0) return FailMapping(ERROR_MAPPED_ALIGNMENT);
    if (offset >= map.size) return FailMapping(ERROR_ACCESS_DENIED);
    uint64_t length = bytes ? static_cast<uint64_t>(bytes) : map.size - offset;
    if (length > map.size - offset) return FailMapping(ERROR_ACCESS_DENIED);
    void* view = mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, map.fd,
                      static_cast<off_t>(offset));
    if (view == MAP_FAILED) return FailMapping(ERROR_NOT_ENOUGH_MEMORY);
    State().views[reinterpret_cast<uintptr_t>(view)] = static_cast<size_t>(length);
    SetLastError(NO_ERROR);
    return view;
}

BOOL WINAPI UnmapViewOfFile(LPCVOID baseAddress)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    auto it = State().views.find(reinterpret_cast<uintptr_t>(baseAddress));
    if (it == State().views.end()) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    munmap(const_cast<void*>(baseAddress), it->second);
    State().views.erase(it);
    return TRUE;
}
