/*
 * Passes file, mutex, module and error-code calls to the Win32 functions of the same name and
 * returns their results unchanged. The leading :: in each body matters: without it the name would
 * find the plat function itself and recurse forever. Failures show in the return value and the
 * thread's last-error code, so no forwarder does any work after its system call that could
 * overwrite that code before GetLastError reads it.
 */
#include "platform/Kernel.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include <windows.h>

namespace plat {

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) { return ::CopyFileA(from, to, failIfExists); }
BOOL DeleteFileA(LPCSTR name) { return ::DeleteFileA(name); }
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) { return ::MoveFileExA(from, to, flags); }
BOOL ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags, void* exclude, void* reserved) {
  return ::ReplaceFileA(replaced, replacement, backup, flags, exclude, reserved);
}
DWORD GetFileAttributesA(LPCSTR name) { return ::GetFileAttributesA(name); }
BOOL SetFileAttributesA(LPCSTR name, DWORD attributes) { return ::SetFileAttributesA(name, attributes); }

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, void* security, DWORD disposition, DWORD flags,
                   HANDLE templateFile) {
  return ::CreateFileA(name, access, share, static_cast<LPSECURITY_ATTRIBUTES>(security), disposition, flags,
                       templateFile);
}
// Our DWORD is an unsigned int and the system's an unsigned long: values convert by themselves,
// but pointers to them need the cast, which holds because both are 32 bits wide.
DWORD GetFileSize(HANDLE file, DWORD* high) { return ::GetFileSize(file, reinterpret_cast<LPDWORD>(high)); }
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, DWORD* read, void* overlapped) {
  return ::ReadFile(file, buffer, size, reinterpret_cast<LPDWORD>(read), static_cast<LPOVERLAPPED>(overlapped));
}
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, DWORD* written, void* overlapped) {
  return ::WriteFile(file, buffer, size, reinterpret_cast<LPDWORD>(written),
                     static_cast<LPOVERLAPPED>(overlapped));
}
// An existing name still yields a valid handle; only the last-error code, ERROR_ALREADY_EXISTS,
// tells the two cases apart.
HANDLE CreateMutexA(void* security, BOOL initialOwner, LPCSTR name) {
  return ::CreateMutexA(static_cast<LPSECURITY_ATTRIBUTES>(security), initialOwner, name);
}
BOOL CloseHandle(HANDLE object) { return ::CloseHandle(object); }

DWORD GetVersion() { return ::GetVersion(); }
DWORD GetModuleFileNameA(HMODULE module, LPSTR name, DWORD size) { return ::GetModuleFileNameA(module, name, size); }
DWORD GetLastError() { return ::GetLastError(); }
void SetLastError(DWORD code) { ::SetLastError(code); }

}  // namespace plat
