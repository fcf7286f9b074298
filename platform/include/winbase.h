// kernel32: files, file mapping, errors, time and the process, for the Linux build.
#ifndef PLATFORM_WINBASE_H
#define PLATFORM_WINBASE_H

#include <windef.h>
#include <winerror.h>

// Declares, with C linkage for C and C++ callers alike, a slice of kernel32 whose objects travel
// as opaque HANDLE values. Files, mappings, threads, events, mutexes and semaphores share that one
// pointer type, so the compiler cannot tell them apart, and CloseHandle takes whichever kind it is
// given. Results come back through the return value, with GetLastError for the reason of a
// failure, and the value that signals failure differs from call to call. Work on an object follows
// a create, use or wait, close order; critical sections and TLS slots have their own create and
// delete pairs.
EXTERN_C_START

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
typedef struct _OVERLAPPED OVERLAPPED, *LPOVERLAPPED;

// Going through LONG_PTR widens -1 to pointer width first, so every bit of the handle is set on
// 64-bit builds too. CreateFile fails with this value, while CreateFileMapping, CreateEvent and
// CreateThread fail with NULL; testing for the wrong one misses the failure.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
// These five are successive values, not bits: pass exactly one. CREATE_NEW fails if the file
// exists, OPEN_EXISTING if it does not, and CREATE_ALWAYS empties a file that is already there.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
// This is also a valid low half: a position of 0x1FFFFFFFF returns 0xFFFFFFFF with 1 in the high
// half. A caller that passes distanceHigh must consult GetLastError to tell that from failure, and
// INVALID_FILE_SIZE has the same ambiguity.
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

typedef size_t SIZE_T;
// The terminating null is counted, which leaves 259 characters for the path.
#define MAX_PATH 260

// The halves are reachable both directly (li.LowPart) and through u (li.u.LowPart).
typedef union _LARGE_INTEGER {
    __extension__ struct {
        DWORD LowPart;
        LONG HighPart;
    };
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    // Overlays both halves, with LowPart first to suit a little-endian machine: LowPart 0 and
    // HighPart 1 read here as 4294967296.
    LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

// Months run from 1 to 12, but wDayOfWeek counts from 0 for Sunday.
typedef struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

#define ZeroMemory(destination, length) memset((destination), 0, (length))
// PAGE_ values belong to CreateFileMapping's protect and FILE_MAP_ values to MapViewOfFile's
// access. Their numbers overlap with different meanings: 0x04 is PAGE_READWRITE in one and
// FILE_MAP_READ in the other.
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define FILE_MAP_COPY 0x0001u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u

HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode,
                          LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags,
                          HANDLE templateFile);
// End of file is a success with a count of 0, so a read loop has to test the count as well as the
// result.
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read,
                     LPOVERLAPPED overlapped);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                      LPOVERLAPPED overlapped);
DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
// Returns the low 32 bits and stores the high ones through sizeHigh. A file of 5368709120 bytes
// gives 1073741824 with 1 in the high half.
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL WINAPI CloseHandle(HANDLE object);
// Read-only file mapping: a mapping object of a file opened for reading, and views of it.
HANDLE WINAPI CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                                 DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR name);
// The offset is one 64-bit number in two halves, and a length of 0 maps from there to the end of
// the mapping. UnmapViewOfFile needs the address returned here.
LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                            SIZE_T bytes);
BOOL WINAPI UnmapViewOfFile(LPCVOID baseAddress);
BOOL WINAPI DeleteFileA(LPCSTR fileName);
// Renames a file or folder on its volume; MOVEFILE_REPLACE_EXISTING lets it replace a file.
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_WRITE_THROUGH 0x00000008u
BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
// The code is kept per thread and later calls may overwrite it, so read it straight after the call
// that failed.
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD error);
BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
void WINAPI Sleep(DWORD milliseconds);
// Wraps to 0 after 2^32 ms, about 49.7 days. Subtracting as DWORD survives the wrap: from
// 0xFFFFFFF0 to 0x10 gives 0x20, or 32 ms.
DWORD WINAPI GetTickCount(void);
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
// Ticks per second, the divisor for counter differences. Multiply before dividing: 5000000 ticks
// at 10000000 per second is 500 ms, whereas dividing first gives 0.
BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void WINAPI GetLocalTime(LPSYSTEMTIME time);
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
void WINAPI OutputDebugStringA(LPCSTR text);
int WINAPI lstrlenA(LPCSTR text);

// ---- threads and waits, modules, strings, the current directory -----------------------
#define INFINITE 0xFFFFFFFFu
// A wait on several objects returns this plus the index of the object. With at most 64 objects the
// indexes end at 63, below WAIT_ABANDONED_0 (128), whose own range ends at 191, below WAIT_TIMEOUT
// (258).
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_ABANDONED WAIT_ABANDONED_0
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
// GetExitCodeThread reports this while the thread runs, so a thread that itself returns 259 looks
// unfinished; waiting on the handle tells the two apart.
#define STILL_ACTIVE 0x00000103u
#define CREATE_SUSPENDED 0x00000004u
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000u
#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);
typedef LPTHREAD_START_ROUTINE PTHREAD_START_ROUTINE;

// Returns NULL on failure. The handle must be closed even if it is never waited on, and whatever
// parameter points to must live until the thread has finished with it. With CREATE_SUSPENDED the
// start routine does not run until ResumeThread.
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize,
                           LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                           LPDWORD threadId);
void WINAPI ExitThread(DWORD exitCode);
BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD WINAPI ResumeThread(HANDLE thread);
HANDLE WINAPI GetCurrentThread(void);
DWORD WINAPI GetCurrentThreadId(void);
DWORD WINAPI GetThreadId(HANDLE thread);
HANDLE WINAPI GetCurrentProcess(void);
DWORD WINAPI GetCurrentProcessId(void);
BOOL WINAPI SwitchToThread(void);
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF
BOOL WINAPI SetThreadPriority(HANDLE thread, int priority);
int WINAPI GetThreadPriority(HANDLE thread);

DWORD WINAPI TlsAlloc(void);
BOOL WINAPI TlsFree(DWORD index);
LPVOID WINAPI TlsGetValue(DWORD index);
BOOL WINAPI TlsSetValue(DWORD index, LPVOID value);

// With manualReset the event stays signalled until ResetEvent; without it, a successful wait
// resets the event, so one SetEvent releases one waiter.
HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState,
                           LPCSTR name);
HANDLE WINAPI OpenEventA(DWORD access, BOOL inherit, LPCSTR name);
BOOL WINAPI SetEvent(HANDLE event);
BOOL WINAPI ResetEvent(HANDLE event);
BOOL WINAPI PulseEvent(HANDLE event);
HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCSTR name);
HANDLE WINAPI OpenMutexA(DWORD access, BOOL inherit, LPCSTR name);
BOOL WINAPI ReleaseMutex(HANDLE mutex);
HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES security, LONG initialCount, LONG maximumCount,
                               LPCSTR name);
// Fails and adds nothing if the count would pass the maximum: releasing 3 at a count of 1 with a
// maximum of 3 is refused.
BOOL WINAPI ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, PLONG previousCount);
DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds);
DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll,
                                    DWORD milliseconds);
#define SYNCHRONIZE 0x00100000u
#define EVENT_MODIFY_STATE 0x0002u
#define EVENT_ALL_ACCESS 0x001F0003u
#define MUTEX_ALL_ACCESS 0x001F0001u
#define SEMAPHORE_ALL_ACCESS 0x001F0003u
#define DUPLICATE_CLOSE_SOURCE 0x00000001u
#define DUPLICATE_SAME_ACCESS 0x00000002u
BOOL WINAPI DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess,
                            HANDLE* target, DWORD access, BOOL inherit, DWORD options);

// Critical sections: the fields as Windows has them; LockSemaphore holds the lock itself.
typedef struct _RTL_CRITICAL_SECTION_DEBUG* PRTL_CRITICAL_SECTION_DEBUG;
// Because the lock hangs off a field, the structure must stay in place and not be overwritten
// between its initialisation and DeleteCriticalSection.
typedef struct _RTL_CRITICAL_SECTION {
    PRTL_CRITICAL_SECTION_DEBUG DebugInfo;
    LONG LockCount;
    LONG RecursionCount;
    HANDLE OwningThread;
    HANDLE LockSemaphore;
    ULONG_PTR SpinCount;
} CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);

// Increment and decrement return the new value, so a reference count is finished when the
// decrement returns 0. The exchange functions below return the old value instead.
LONG WINAPI InterlockedIncrement(LONG volatile* addend);
LONG WINAPI InterlockedDecrement(LONG volatile* addend);
LONG WINAPI InterlockedExchange(LONG volatile* target, LONG value);
LONG WINAPI InterlockedExchangeAdd(LONG volatile* addend, LONG value);
// The new value comes before the expected one. The store took place if the result equals
// comparand. LONG has 32 bits, so pointers need the Pointer variants.
LONG WINAPI InterlockedCompareExchange(LONG volatile* destination, LONG exchange, LONG comparand);
PVOID WINAPI InterlockedExchangePointer(PVOID volatile* target, PVOID value);
PVOID WINAPI InterlockedCompareExchangePointer(PVOID volatile* destination, PVOID exchange,
                                               PVOID comparand);

// Modules: the system libraries the platform stands in for.
typedef INT_PTR(WINAPI* FARPROC)(void);
HMODULE WINAPI LoadLibraryA(LPCSTR fileName);
BOOL WINAPI FreeLibrary(HMODULE module);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);

DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL WINAPI SetCurrentDirectoryA(LPCSTR pathName);
BOOL WINAPI RemoveDirectoryA(LPCSTR pathName);

LPSTR WINAPI lstrcpyA(LPSTR destination, LPCSTR source);
// maxLength includes the terminating null: 5 copies "plat" out of "platform".
LPSTR WINAPI lstrcpynA(LPSTR destination, LPCSTR source, int maxLength);
LPSTR WINAPI lstrcatA(LPSTR destination, LPCSTR source);
int WINAPI lstrcmpA(LPCSTR first, LPCSTR second);
int WINAPI lstrcmpiA(LPCSTR first, LPCSTR second);

#define CopyMemory(destination, source, length) memcpy((destination), (source), (length))
#define MoveMemory(destination, source, length) memmove((destination), (source), (length))
// The length comes before the fill byte, the reverse of memset, and the macro swaps them back.
#define FillMemory(destination, length, fill) memset((destination), (fill), (length))
// Multiplies in 64 bits and rounds to nearest, returning -1 for a zero denominator. 11 * 96 / 72
// is 14.67 and gives 15.
int WINAPI MulDiv(int number, int numerator, int denominator);

// Ini files.
DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                                      LPSTR returned, DWORD size, LPCSTR fileName);
UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// A null value deletes the key, and a null key deletes the whole section.
BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR returned, DWORD size, LPCSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define WritePrivateProfileString WritePrivateProfileStringA
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesA
#define CreateEvent CreateEventA
#define OpenEvent OpenEventA
#define CreateMutex CreateMutexA
#define OpenMutex OpenMutexA
#define CreateSemaphore CreateSemaphoreA
#define LoadLibrary LoadLibraryA
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA
#define RemoveDirectory RemoveDirectoryA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA

// ---- resources of the program ----------------------------------------------------------
#define MAKELANGID(primary, sub) ((WORD)((((WORD)(sub)) << 10) | (WORD)(primary)))
// The low 10 bits hold the primary language and the upper 6 the sublanguage. US English is 1 << 10
// | 9 = 0x0409, which splits back into 9 and 1.
#define PRIMARYLANGID(language) ((WORD)(language)&0x3ff)
#define SUBLANGID(language) ((WORD)(language) >> 10)
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_GERMAN 0x07
#define LANG_RUSSIAN 0x19
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// Takes type before name, the reverse of FindResourceA. Both are LPCSTR, so the compiler accepts
// them swapped.
HRSRC WINAPI FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
LPVOID WINAPI LockResource(HGLOBAL data);
// Takes the HRSRC from the find call, not the HGLOBAL from LoadResource. The usual order is find,
// load, then lock for the bytes, with the size asked for separately.
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
BOOL WINAPI FreeResource(HGLOBAL data);

// The plain names of the ANSI build.
#define CreateFile CreateFileA
#define CreateFileMapping CreateFileMappingA
#define DeleteFile DeleteFileA
#define MoveFileEx MoveFileExA
#define CreateDirectory CreateDirectoryA
#define GetModuleFileName GetModuleFileNameA
#define OutputDebugString OutputDebugStringA
#define lstrlen lstrlenA
#define FindResource FindResourceA
#define FindResourceEx FindResourceExA

EXTERN_C_END

#endif
