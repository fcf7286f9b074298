// Private declarations of kernel32 shared between its files: the handle values every kernel
// object takes its handle from, the descriptors behind file handles, host paths.
#ifndef PLATFORM_KERNEL32_KERNEL32_INTERNAL_H
#define PLATFORM_KERNEL32_KERNEL32_INTERNAL_H

#include <windows.h>

#include <cstddef>
#include <string>

namespace platform_kernel32 {

// A handle value no file or other kernel object has had.
HANDLE NewHandle();

// A duplicate of the descriptor behind a file handle, with the access it was opened with;
// -1 (and ERROR_INVALID_HANDLE as the thread's last error) when the handle is no open file.
int DuplicateFileDescriptor(HANDLE file, DWORD* access);

// CloseHandle hands a handle that is no file to each `close` set, which returns true when it was
// one of its objects and is now closed.
void SetObjectCloser(bool (*close)(HANDLE object));

// The host path of a Win32 path (Windows-1251, backslashes as separators): the path as
// written where it exists, else each part looked up without regard to case, as on Windows;
// from the first part found neither way (a file about to be made) the rest stays as written.
std::string HostPath(const char* win32Path);

// The entry of the folder open as `folder` (a descriptor, or AT_FDCWD) whose name equals
// `name` (UTF-8) without regard to case, or "" where there is none.
std::string FindIgnoringCase(int folder, const std::string& name);

// How many times a folder was read for FindIgnoringCase so far.
size_t FolderReads();

}  // namespace platform_kernel32

// Takes the resources of one compiled resource file (.res) the program carries; the code
// gamelayer_add_resources generates calls it at start. The bytes must outlive the program.
void PlatformRegisterResources(const unsigned char* data, size_t size);

#endif
