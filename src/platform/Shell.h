#pragma once
// Shell requests (open a document or address) and the shell's special folders.
#include "platform/Com.h"
#include "platform/Types.h"
#include "platform/User.h"  // the SW_ show flags

namespace plat {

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
