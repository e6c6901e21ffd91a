/*
 * Hands shell calls to the system's functions of the same name, casting only the item-list
 * pointers, whose type the seam declares separately.
 */
#include "platform/Shell.h"

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ... as macros.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace plat {

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
  return ::ShellExecuteA(hwnd, verb, file, parameters, directory, show);
}
// On success the shell allocates the list and the caller must free it with CoTaskMemFree.
HRESULT SHGetSpecialFolderLocation(HWND hwnd, int csidl, ITEMIDLIST** list) {
  return ::SHGetSpecialFolderLocation(hwnd, csidl, reinterpret_cast<::LPITEMIDLIST*>(list));
}
BOOL SHGetPathFromIDListA(const ITEMIDLIST* list, LPSTR path) {
  return ::SHGetPathFromIDListA(reinterpret_cast<::LPCITEMIDLIST>(list), path);
}

}  // namespace plat
