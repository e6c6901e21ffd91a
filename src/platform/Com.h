#pragma once
// COM and the shell's link object. The interfaces are laid out as the documented vtables
// (IUnknown first, then each interface's methods in their documented order, stdcall on i686), so
// in the Windows build a pointer handed out by the system is called through them directly.
#include "platform/Calls.h"
#include "platform/Types.h"

namespace plat {

using ULONG = std::uint32_t;
using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool IsEqualGUID(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

// {00000000-0000-0000-C000-000000000046} and its neighbours: the system's own interfaces.
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersist = {0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellLinkA = {0x000214EE, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106u);

constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
  return error == 0 ? S_OK : static_cast<HRESULT>((error & 0xFFFFu) | 0x80070000u);
}

// What a failed call that returns an HRESULT gives for the Win32 error behind it: never success.
constexpr HRESULT FailedHresult(DWORD error) { return error ? HRESULT_FROM_WIN32(error) : E_FAIL; }

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

struct ITEMIDLIST;  // opaque: only the shell reads it
struct WIN32_FIND_DATAA;

struct IUnknown {
  virtual HRESULT PLAT_WINAPI QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG PLAT_WINAPI AddRef() = 0;
  virtual ULONG PLAT_WINAPI Release() = 0;
};

struct IShellLinkA : IUnknown {
  virtual HRESULT PLAT_WINAPI GetPath(LPSTR pszFile, int cch, WIN32_FIND_DATAA* pfd, DWORD fFlags) = 0;
  virtual HRESULT PLAT_WINAPI GetIDList(ITEMIDLIST** ppidl) = 0;
  virtual HRESULT PLAT_WINAPI SetIDList(const ITEMIDLIST* pidl) = 0;
  virtual HRESULT PLAT_WINAPI GetDescription(LPSTR pszName, int cch) = 0;
  virtual HRESULT PLAT_WINAPI SetDescription(LPCSTR pszName) = 0;
  virtual HRESULT PLAT_WINAPI GetWorkingDirectory(LPSTR pszDir, int cch) = 0;
  virtual HRESULT PLAT_WINAPI SetWorkingDirectory(LPCSTR pszDir) = 0;
  virtual HRESULT PLAT_WINAPI GetArguments(LPSTR pszArgs, int cch) = 0;
  virtual HRESULT PLAT_WINAPI SetArguments(LPCSTR pszArgs) = 0;
  virtual HRESULT PLAT_WINAPI GetHotkey(WORD* pwHotkey) = 0;
  virtual HRESULT PLAT_WINAPI SetHotkey(WORD wHotkey) = 0;
  virtual HRESULT PLAT_WINAPI GetShowCmd(int* piShowCmd) = 0;
  virtual HRESULT PLAT_WINAPI SetShowCmd(int iShowCmd) = 0;
  virtual HRESULT PLAT_WINAPI GetIconLocation(LPSTR pszIconPath, int cch, int* piIcon) = 0;
  virtual HRESULT PLAT_WINAPI SetIconLocation(LPCSTR pszIconPath, int iIcon) = 0;
  virtual HRESULT PLAT_WINAPI SetRelativePath(LPCSTR pszPathRel, DWORD dwReserved) = 0;
  virtual HRESULT PLAT_WINAPI Resolve(HWND hwnd, DWORD fFlags) = 0;
  virtual HRESULT PLAT_WINAPI SetPath(LPCSTR pszFile) = 0;
};

struct IPersist : IUnknown {
  virtual HRESULT PLAT_WINAPI GetClassID(CLSID* pClassID) = 0;
};

struct IPersistFile : IPersist {
  virtual HRESULT PLAT_WINAPI IsDirty() = 0;
  virtual HRESULT PLAT_WINAPI Load(LPCOLESTR pszFileName, DWORD dwMode) = 0;
  virtual HRESULT PLAT_WINAPI Save(LPCOLESTR pszFileName, BOOL fRemember) = 0;
  virtual HRESULT PLAT_WINAPI SaveCompleted(LPCOLESTR pszFileName) = 0;
  virtual HRESULT PLAT_WINAPI GetCurFile(LPOLESTR* ppszFileName) = 0;
};

// The system calls these through their vtables: a method without the stdcall convention builds
// and crashes on 32-bit Windows. One check per method, so a missing one fails the build.
#define PLAT_CHECK_WINAPI(I, M) static_assert(IsWinapi<decltype(&I::M)>, #I "::" #M " needs PLAT_WINAPI")
PLAT_CHECK_WINAPI(IUnknown, QueryInterface);
PLAT_CHECK_WINAPI(IUnknown, AddRef);
PLAT_CHECK_WINAPI(IUnknown, Release);
PLAT_CHECK_WINAPI(IShellLinkA, GetPath);
PLAT_CHECK_WINAPI(IShellLinkA, GetIDList);
PLAT_CHECK_WINAPI(IShellLinkA, SetIDList);
PLAT_CHECK_WINAPI(IShellLinkA, GetDescription);
PLAT_CHECK_WINAPI(IShellLinkA, SetDescription);
PLAT_CHECK_WINAPI(IShellLinkA, GetWorkingDirectory);
PLAT_CHECK_WINAPI(IShellLinkA, SetWorkingDirectory);
PLAT_CHECK_WINAPI(IShellLinkA, GetArguments);
PLAT_CHECK_WINAPI(IShellLinkA, SetArguments);
PLAT_CHECK_WINAPI(IShellLinkA, GetHotkey);
PLAT_CHECK_WINAPI(IShellLinkA, SetHotkey);
PLAT_CHECK_WINAPI(IShellLinkA, GetShowCmd);
PLAT_CHECK_WINAPI(IShellLinkA, SetShowCmd);
PLAT_CHECK_WINAPI(IShellLinkA, GetIconLocation);
PLAT_CHECK_WINAPI(IShellLinkA, SetIconLocation);
PLAT_CHECK_WINAPI(IShellLinkA, SetRelativePath);
PLAT_CHECK_WINAPI(IShellLinkA, Resolve);
PLAT_CHECK_WINAPI(IShellLinkA, SetPath);
PLAT_CHECK_WINAPI(IPersist, GetClassID);
PLAT_CHECK_WINAPI(IPersistFile, IsDirty);
PLAT_CHECK_WINAPI(IPersistFile, Load);
PLAT_CHECK_WINAPI(IPersistFile, Save);
PLAT_CHECK_WINAPI(IPersistFile, SaveCompleted);
PLAT_CHECK_WINAPI(IPersistFile, GetCurFile);
#undef PLAT_CHECK_WINAPI

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_COM_CALLS(X)                                                                                              \
  /* S_OK, or S_FALSE when the thread had COM already: both must be matched by CoUninitialize. */                      \
  X(HRESULT, CoInitialize, (LPVOID pvReserved), (pvReserved), FailedHresult)                                           \
  X(void, CoUninitialize, (), (), void())                                                                              \
  X(HRESULT, CoCreateInstance, (REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv),   \
    (rclsid, pUnkOuter, dwClsContext, riid, ppv), FailedHresult)                                                       \
  /* Frees task memory, item identifier lists from the shell among it. */                                              \
  X(void, CoTaskMemFree, (LPVOID pv), (pv), void())
PLAT_COM_CALLS(PLAT_DECLARE)

}  // namespace plat
