#pragma once
// Shell requests (open a document or address) and the shell's special folders.
#include "platform/Com.h"
#include "platform/Types.h"

namespace plat {

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

constexpr int CSIDL_STARTUP = 7;  // the current user's Startup folder

// Not a real instance handle: a value above 32 when the shell started the action, else an error
// code.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                        int nShowCmd);
// The list is the caller's, to be freed with CoTaskMemFree.
HRESULT SHGetSpecialFolderLocation(HWND hwnd, int csidl, ITEMIDLIST** ppidl);
// pszPath holds MAX_PATH characters.
BOOL SHGetPathFromIDListA(const ITEMIDLIST* pidl, LPSTR pszPath);

}  // namespace plat
