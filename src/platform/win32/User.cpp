#include "platform/User.h"

#include <type_traits>

// After our declarations: <windows.h> defines TRUE, MAX_PATH, ERROR_... as macros.
#include <windows.h>

// The 32-bit headers make the LongPtr functions macros for the plain Long ones; ours are real functions.
#undef GetWindowLongPtrA
#undef SetWindowLongPtrA

namespace plat {

static_assert(sizeof(WNDCLASSA) == sizeof(::WNDCLASSA) && offsetof(WNDCLASSA, lpszClassName) == offsetof(::WNDCLASSA, lpszClassName));
static_assert(sizeof(CREATESTRUCTA) == sizeof(::CREATESTRUCTA) && offsetof(CREATESTRUCTA, dwExStyle) == offsetof(::CREATESTRUCTA, dwExStyle));
static_assert(sizeof(MSG) == sizeof(::MSG) && offsetof(MSG, pt) == offsetof(::MSG, pt));
static_assert(sizeof(POINT) == sizeof(::POINT) && sizeof(RECT) == sizeof(::RECT));
// The system's procedure type, with its convention, plus our noexcept.
template <class F>
struct WithNoexcept;
template <class R, class... A>
struct WithNoexcept<R(PLAT_WINAPI*)(A...)> {
  using type = R(PLAT_WINAPI*)(A...) noexcept;
};
static_assert(std::is_same_v<WNDPROC, WithNoexcept<::WNDPROC>::type>);

ATOM RegisterClassA(const WNDCLASSA* wc) { return ::RegisterClassA(reinterpret_cast<const ::WNDCLASSA*>(wc)); }
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return ::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
BOOL DestroyWindow(HWND wnd) { return ::DestroyWindow(wnd); }
BOOL IsWindow(HWND wnd) { return ::IsWindow(wnd); }
BOOL ShowWindow(HWND wnd, int cmd) { return ::ShowWindow(wnd, cmd); }
BOOL IsWindowVisible(HWND wnd) { return ::IsWindowVisible(wnd); }
BOOL SetWindowPos(HWND wnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(wnd, after, x, y, cx, cy, flags);
}
BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint) {
  return ::MoveWindow(wnd, x, y, width, height, repaint);
}
BOOL EnableWindow(HWND wnd, BOOL enable) { return ::EnableWindow(wnd, enable); }
BOOL IsWindowEnabled(HWND wnd) { return ::IsWindowEnabled(wnd); }
BOOL SetWindowTextA(HWND wnd, LPCSTR text) { return ::SetWindowTextA(wnd, text); }
int GetWindowTextA(HWND wnd, LPSTR text, int max) { return ::GetWindowTextA(wnd, text, max); }
int GetWindowTextLengthA(HWND wnd) { return ::GetWindowTextLengthA(wnd); }
#ifdef _WIN64
LONG_PTR GetWindowLongPtrA(HWND wnd, int index) { return ::GetWindowLongPtrA(wnd, index); }
LONG_PTR SetWindowLongPtrA(HWND wnd, int index, LONG_PTR value) { return ::SetWindowLongPtrA(wnd, index, value); }
#else
LONG_PTR GetWindowLongPtrA(HWND wnd, int index) { return ::GetWindowLongA(wnd, index); }
LONG_PTR SetWindowLongPtrA(HWND wnd, int index, LONG_PTR value) { return ::SetWindowLongA(wnd, index, value); }
#endif
BOOL GetClientRect(HWND wnd, RECT* rect) { return ::GetClientRect(wnd, reinterpret_cast<::RECT*>(rect)); }
BOOL GetWindowRect(HWND wnd, RECT* rect) { return ::GetWindowRect(wnd, reinterpret_cast<::RECT*>(rect)); }
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  return ::AdjustWindowRectEx(reinterpret_cast<::RECT*>(rect), style, menu, exStyle);
}
HWND SetFocus(HWND wnd) { return ::SetFocus(wnd); }
BOOL SetForegroundWindow(HWND wnd) { return ::SetForegroundWindow(wnd); }
HWND GetActiveWindow() { return ::GetActiveWindow(); }
HWND SetActiveWindow(HWND wnd) { return ::SetActiveWindow(wnd); }
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) { return ::LoadCursorA(instance, name); }
HMODULE GetModuleHandleA(LPCSTR name) { return ::GetModuleHandleA(name); }
BOOL SystemParametersInfoA(UINT action, UINT param, LPVOID value, UINT winIni) {
  return ::SystemParametersInfoA(action, param, value, winIni);
}

LRESULT SendMessageA(HWND wnd, UINT msg, WPARAM w, LPARAM l) { return ::SendMessageA(wnd, msg, w, l); }
BOOL PostMessageA(HWND wnd, UINT msg, WPARAM w, LPARAM l) { return ::PostMessageA(wnd, msg, w, l); }
BOOL GetMessageA(MSG* msg, HWND wnd, UINT min, UINT max) {
  return ::GetMessageA(reinterpret_cast<::MSG*>(msg), wnd, min, max);
}
BOOL PeekMessageA(MSG* msg, HWND wnd, UINT min, UINT max, UINT remove) {
  return ::PeekMessageA(reinterpret_cast<::MSG*>(msg), wnd, min, max, remove);
}
BOOL TranslateMessage(const MSG* msg) { return ::TranslateMessage(reinterpret_cast<const ::MSG*>(msg)); }
LRESULT DispatchMessageA(const MSG* msg) { return ::DispatchMessageA(reinterpret_cast<const ::MSG*>(msg)); }
void PostQuitMessage(int code) { ::PostQuitMessage(code); }
UINT RegisterWindowMessageA(LPCSTR name) { return ::RegisterWindowMessageA(name); }
BOOL IsDialogMessageA(HWND dlg, MSG* msg) { return ::IsDialogMessageA(dlg, reinterpret_cast<::MSG*>(msg)); }
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) { return ::GetNextDlgTabItem(dlg, ctl, previous); }
LRESULT DefWindowProcA(HWND wnd, UINT msg, WPARAM w, LPARAM l) { return ::DefWindowProcA(wnd, msg, w, l); }

int MessageBoxA(HWND wnd, LPCSTR text, LPCSTR caption, UINT type) { return ::MessageBoxA(wnd, text, caption, type); }
BOOL GetCursorPos(POINT* point) { return ::GetCursorPos(reinterpret_cast<::POINT*>(point)); }

}  // namespace plat
