/*
 * Brings the Win32 file, mutex and error calls into namespace plat, with the constants that go
 * with them. A file passes from CreateFileA through GetFileSize, ReadFile or WriteFile to
 * CloseHandle. The return value shows a failure and GetLastError gives its cause; each thread
 * keeps one such code, so it must be read before another call overwrites it. The mark of failure
 * differs: CreateFileA gives INVALID_HANDLE_VALUE, CreateMutexA a null handle.
 */
#pragma once
#include "platform/Calls.h"
#include "platform/Types.h"

namespace plat {

// Error codes that the program meets and the tests inject.
constexpr DWORD ERROR_SUCCESS = 0;
// A missing file gives 2, a missing folder on the way to it gives 3, so a test for absence needs
// both.
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_LOCK_VIOLATION = 33;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
// Can accompany success: after CreateMutexA the handle alone does not show that the name was
// taken.
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
// The three ReplaceFileA failures leave different states on disk. After this one both files keep
// their names.
constexpr DWORD ERROR_UNABLE_TO_REMOVE_REPLACED = 1175;
// With a backup name given, both files keep their names; without one, the replaced file is gone
// and its replacement keeps its own name.
constexpr DWORD ERROR_UNABLE_TO_MOVE_REPLACEMENT = 1176;
// The old file has already moved to the backup name and the new one still has its own, so nothing
// stands under the target name until one is moved there.
constexpr DWORD ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 = 1177;
constexpr DWORD ERROR_NOT_ALL_ASSIGNED = 1300;

// All bits are set, so compare with this before testing a flag: 0xFFFFFFFF &
// FILE_ATTRIBUTE_DIRECTORY is nonzero, and a missing path would pass for a folder. FileExists
// checks in that order.
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
// Valid only alone; the flags above combine, as in READONLY | ARCHIVE = 0x21.
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
// Share flags say what other handles may do while this one is open. SaveToFile passes 0, which
// makes further opens fail; ReadWhole allows readers and writers.
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;
// Empties an existing file at once, before a byte is written; OPEN_EXISTING fails when there is
// none.
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
// Also a possible low half of a real size: 0x1FFFFFFFF bytes give this value with a high half of
// 1.
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
// Not null, so a null test misses a failed open. The pointer cast is not a constant expression,
// hence const rather than constexpr; inline keeps one object across the sources that include this.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

// Without it, MoveFileExA fails when the new name exists.
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
// Makes MoveFileExA return only after the move has reached the disk.
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_KERNEL_CALLS(X)                                                                                           \
  X(BOOL, CopyFileA, (LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists),                            \
    (lpExistingFileName, lpNewFileName, bFailIfExists), 0)                                                             \
  X(BOOL, DeleteFileA, (LPCSTR lpFileName), (lpFileName), 0)                                                           \
  X(BOOL, MoveFileExA, (LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags),                               \
    (lpExistingFileName, lpNewFileName, dwFlags), 0)                                                                   \
  /* Windows 2000 and later. The replaced file keeps its attributes and permissions and takes the */                   \
  /* replacement's bytes; the replaced file is kept under the backup name until the swap is done. */                   \
  X(BOOL, ReplaceFileA, (LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName, LPCSTR lpBackupFileName,             \
                         DWORD dwReplaceFlags, void* lpExclude, void* lpReserved),                                     \
    (lpReplacedFileName, lpReplacementFileName, lpBackupFileName, dwReplaceFlags, lpExclude, lpReserved), 0)           \
  X(DWORD, GetFileAttributesA, (LPCSTR lpFileName), (lpFileName), INVALID_FILE_ATTRIBUTES)                             \
  X(BOOL, SetFileAttributesA, (LPCSTR lpFileName, DWORD dwFileAttributes), (lpFileName, dwFileAttributes), 0)          \
  /* Only the forms the class library uses: no security attributes, no template file. */                               \
  X(HANDLE, CreateFileA, (LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, void* lpSecurityAttributes,     \
                          DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE hTemplateFile),              \
    (lpFileName, dwDesiredAccess, dwShareMode, lpSecurityAttributes, dwCreationDisposition, dwFlagsAndAttributes,      \
     hTemplateFile), INVALID_HANDLE_VALUE)                                                                             \
  X(DWORD, GetFileSize, (HANDLE hFile, DWORD* lpFileSizeHigh), (hFile, lpFileSizeHigh), INVALID_FILE_SIZE)             \
  X(BOOL, ReadFile, (HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, DWORD* lpNumberOfBytesRead,            \
                     void* lpOverlapped),                                                                              \
    (hFile, lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped), 0)                                     \
  X(BOOL, WriteFile, (HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, DWORD* lpNumberOfBytesWritten,      \
                      void* lpOverlapped),                                                                             \
    (hFile, lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped), 0)                                 \
  /* What was written through the handle reaches the disk before it returns. */                                        \
  X(BOOL, FlushFileBuffers, (HANDLE hFile), (hFile), 0)                                                                \
  X(BOOL, CloseHandle, (HANDLE hObject), (hObject), 0)                                                                 \
  /* A named mutex of the caller's session (Windows 2000 has them): when the name is taken already, the */             \
  /* handle is to that object and GetLastError() gives ERROR_ALREADY_EXISTS. No security attributes. */                \
  X(HANDLE, CreateMutexA, (void* lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName),                                \
    (lpMutexAttributes, bInitialOwner, lpName), nullptr)                                                               \
  X(DWORD, GetVersion, (), (), 0)                                                                                      \
  X(DWORD, GetModuleFileNameA, (HMODULE hModule, LPSTR lpFilename, DWORD nSize), (hModule, lpFilename, nSize), 0)      \
  X(DWORD, GetLastError, (), (), 0)                                                                                    \
  X(void, Sleep, (DWORD dwMilliseconds), (dwMilliseconds), void())                                                     \
  X(void, SetLastError, (DWORD dwErrCode), (dwErrCode), void())
// PLAT_DECLARE ignores the last item of an entry, the failure value; only the prototype and the
// name check come from here.
PLAT_KERNEL_CALLS(PLAT_DECLARE)

}  // namespace plat
