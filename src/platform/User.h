/*
 * Carries a window from class registration to the end of its message loop. A WNDCLASSA given to
 * RegisterClassA names the WNDPROC, CreateWindowExA makes a window of that class and calls the
 * procedure while creating it, and GetMessageA, TranslateMessage and DispatchMessageA then bring
 * queued messages to it as MSG records. For dialog navigation, a loop offers each MSG to
 * IsDialogMessageA first and dispatches it itself just when the answer is FALSE. PostQuitMessage
 * ends the loop by making GetMessageA return 0. The records follow the Win32 layouts, so field
 * order and types must not change.
 */
#pragma once
// Windows, window classes, the message queue and message boxes (user32). Painting, scroll bars,
// menus and icons live in their own headers.
#include "platform/Calls.h"
#include "platform/Types.h"

namespace plat {

// noexcept: an exception cannot cross the system's frames on 32-bit Windows, so a window
// procedure catches at its edge; the type holds every one to that.
using WNDPROC = LRESULT(PLAT_WINAPI*)(HWND, UINT, WPARAM, LPARAM) noexcept;

// Start from a zeroed record: RegisterClassA reads all the fields, and leftover values in the
// unused ones would be taken as handles or sizes. The class must be registered before
// CreateWindowExA can find it by lpszClassName.
struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCTA {
  // The lpParam given to CreateWindowExA, unchanged. A window procedure can take its object from
  // here in WM_NCCREATE and keep it under GWLP_USERDATA for later messages, which do not carry it.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  // For a WS_CHILD window this holds the control's id cast to a handle, not a menu.
  HMENU hMenu;
  HWND hwndParent;
  // Height comes before width and y before x, the reverse of CreateWindowExA's parameters; the
  // system fills the record in this order.
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

// hwnd is null for a message posted to the thread rather than to a window, and DispatchMessageA
// has no procedure to call for it. For WM_QUIT, wParam is the exit code given to PostQuitMessage.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// The result is unsigned. A signed mouse coordinate packed in lParam needs a further cast to a
// 16-bit signed type: 0xFFFF comes out as 65535, not -1.
constexpr WORD LOWORD(UINT_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 and drops the upper half of a 64-bit value: 0x00020005 gives 2.
constexpr WORD HIWORD(UINT_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The high word is widened to DWORD before the shift; as a plain WORD it would be promoted to
// signed int, and 0x8000 or more would reach the sign bit. MAKEWPARAM(5, 2) gives 0x00020005.
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16)); }
// With a high word of 0x8000 or more the result is negative where LPARAM has 32 bits and positive
// where it has 64, so take it apart with LOWORD and HIWORD instead of comparing it as a number.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16)); }

// Window messages.
constexpr UINT WM_NULL = 0x0000;
// Sent before CreateWindowExA returns, so the caller does not have the handle yet. Returning -1
// destroys the window and makes CreateWindowExA return null.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// A nonzero answer agrees to the end of the session, zero objects. WM_ENDSESSION follows with the
// outcome in wParam, so final saving belongs there.
constexpr UINT WM_QUERYENDSESSION = 0x0011;
// Ends a loop and does not reach a window procedure through DispatchMessageA. PostQuitMessage is
// the way to raise it.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
// Comes before WM_CREATE; returning FALSE stops the creation, and CreateWindowExA returns null.
// Handlers normally pass it on to DefWindowProcA, which also stores the window's text.
constexpr UINT WM_NCCREATE = 0x0081;
// Comes after the child windows are gone and is the last message a window gets, so state tied to
// the window can be released here; WM_DESTROY is too early, as more messages follow it.
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
// Start of the numbers a window class may define for itself. DM_GETDEFID below takes the first,
// 0x0400, so a window run through IsDialogMessageA must not give that number another meaning.
constexpr UINT WM_USER = 0x0400;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;

// WM_SYSCOMMAND commands (the low four bits of wParam are the system's own).
constexpr WPARAM SC_SIZE = 0xF000;
// Mask wParam with 0xFFF0 before comparing: 0xF012 & 0xFFF0 gives 0xF010, SC_MOVE.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, so test it with (style & WS_CAPTION) == WS_CAPTION; a nonzero test would also accept a
// window that has just WS_BORDER.
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// Same bit as WS_GROUP, as WS_MAXIMIZEBOX is the same as WS_TABSTOP. On a control the bits mean
// grouping and tab order, on a window with a caption its buttons.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
// Without this style the class gets a second WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK; with it,
// the double-click message replaces that second press.
constexpr UINT CS_DBLCLKS = 0x0008;

// The predefined push button.
constexpr DWORD BS_PUSHBUTTON = 0x00000000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
// Arrives in the high word of WM_COMMAND's wParam, with the button's id in the low word. A menu
// choice also has 0 there, but its lParam is null where a button's is its window handle.
constexpr WORD BN_CLICKED = 0;

// The dialog manager (IsDialogMessageA) on windows of ours: it asks the window for its default
// button and each control what keys it wants.
constexpr UINT DM_GETDEFID = WM_USER + 0;
// Goes in the high word of the answer to DM_GETDEFID, with the button's id in the low word: id 1
// gives 0x534B0001. An answer of 0 means there is no default button.
constexpr WORD DC_HASDEFID = 0x534B;
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// Same bit as DLGC_WANTALLKEYS. When WM_GETDLGCODE carries a MSG in lParam, a control can look at
// the key and claim just that one.
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_BUTTON = 0x2000;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_ESCAPE = 0x1B;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// The NO flags make SetWindowPos ignore the matching arguments; without SWP_NOZORDER, a null
// hWndInsertAfter moves the window to the top.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Negative indices select the system's own values; from 0 upward they are byte offsets into the
// cbWndExtra bytes. SetWindowLongPtrA returns the previous value, so 0 can be a success: clear the
// last error beforehand to tell.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// The cast turns 0x80000000 into the lowest int. It is meant for overlapped windows; for pop-up
// and child windows CreateWindowExA does not choose a position or size from it.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_ICONERROR = 0x00000010;  // also MB_ICONHAND, MB_ICONSTOP
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
// Icons are numbers in one four-bit field, not separate flags: error and question together would
// read as 0x30, the warning. Combine one value from each group, as in MB_YESNO | MB_ICONQUESTION |
// MB_DEFBUTTON2, which is 0x124.
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;

constexpr int IDOK = 1;
// IsDialogMessageA also sends this id in WM_COMMAND when Escape is pressed, even if no button has
// it.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// System colour indices; a class background may be given as (HBRUSH)(index + 1).
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
// The added 1 keeps index 0 apart from a null brush, which means no background is painted; this
// one is given as 16.
constexpr int COLOR_BTNFACE = 15;

constexpr int SM_CXSCREEN = 0;  // GetSystemMetrics is declared in Nls.h
constexpr int SM_CYSCREEN = 1;

// pvParam points to a RECT, which receives the primary screen's area without the taskbar, in
// screen coordinates.
constexpr UINT SPI_GETWORKAREA = 0x0030;

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
// RegisterClassA sets this when the name is already registered for the same module, so a second
// registration can be told from a real failure.
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;

// A number in a pointer's place, not text, so it must not be read as a string. LoadCursorA takes
// it with a null hInstance. The cast rules out constexpr, hence inline const.
inline const LPCSTR IDC_ARROW = reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(32512));
// Posted or sent to it, a message goes to every top-level window; child windows get none.
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0xFFFF));

// Every function of this header, once: declared here, forwarded by platform/win32/, answered by the
// tests' implementation (platform/Calls.h).
#define PLAT_USER_CALLS(X)                                                                                             \
  /* Window classes and windows. */                                                                                    \
  X(ATOM, RegisterClassA, (const WNDCLASSA* lpWndClass), (lpWndClass), 0)                                              \
  X(HWND, CreateWindowExA, (DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,     \
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,                \
                            LPVOID lpParam),                                                                           \
    (dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent, hMenu, hInstance, lpParam),     \
    nullptr)                                                                                                           \
  X(BOOL, DestroyWindow, (HWND hWnd), (hWnd), 0)                                                                       \
  X(BOOL, IsWindow, (HWND hWnd), (hWnd), 0)                                                                            \
  X(BOOL, ShowWindow, (HWND hWnd, int nCmdShow), (hWnd, nCmdShow), 0)                                                  \
  X(BOOL, IsWindowVisible, (HWND hWnd), (hWnd), 0)                                                                     \
  X(BOOL, SetWindowPos, (HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags),                  \
    (hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags), 0)                                                                  \
  X(BOOL, MoveWindow, (HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint),                               \
    (hWnd, X, Y, nWidth, nHeight, bRepaint), 0)                                                                        \
  X(BOOL, EnableWindow, (HWND hWnd, BOOL bEnable), (hWnd, bEnable), 0)                                                 \
  X(BOOL, IsWindowEnabled, (HWND hWnd), (hWnd), 0)                                                                     \
  X(BOOL, SetWindowTextA, (HWND hWnd, LPCSTR lpString), (hWnd, lpString), 0)                                           \
  X(int, GetWindowTextA, (HWND hWnd, LPSTR lpString, int nMaxCount), (hWnd, lpString, nMaxCount), 0)                   \
  X(int, GetWindowTextLengthA, (HWND hWnd), (hWnd), 0)                                                                 \
  X(LONG_PTR, GetWindowLongPtrA, (HWND hWnd, int nIndex), (hWnd, nIndex), 0)                                           \
  X(LONG_PTR, SetWindowLongPtrA, (HWND hWnd, int nIndex, LONG_PTR dwNewLong), (hWnd, nIndex, dwNewLong), 0)            \
  X(BOOL, GetClientRect, (HWND hWnd, RECT* lpRect), (hWnd, lpRect), 0)                                                 \
  X(BOOL, GetWindowRect, (HWND hWnd, RECT* lpRect), (hWnd, lpRect), 0)                                                 \
  X(BOOL, AdjustWindowRectEx, (RECT* lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle),                              \
    (lpRect, dwStyle, bMenu, dwExStyle), 0)                                                                            \
  X(HWND, SetFocus, (HWND hWnd), (hWnd), nullptr)                                                                      \
  X(BOOL, SetForegroundWindow, (HWND hWnd), (hWnd), 0)                                                                 \
  X(HWND, GetActiveWindow, (), (), nullptr)                                                                            \
  X(HWND, SetActiveWindow, (HWND hWnd), (hWnd), nullptr)                                                               \
  X(HCURSOR, LoadCursorA, (HINSTANCE hInstance, LPCSTR lpCursorName), (hInstance, lpCursorName), nullptr)              \
  X(HMODULE, GetModuleHandleA, (LPCSTR lpModuleName), (lpModuleName), nullptr)                                         \
  X(BOOL, SystemParametersInfoA, (UINT uiAction, UINT uiParam, LPVOID pvParam, UINT fWinIni),                          \
    (uiAction, uiParam, pvParam, fWinIni), 0)                                                                          \
  /* Messages and the queue of the calling thread. */                                                                  \
  X(LRESULT, SendMessageA, (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam), (hWnd, Msg, wParam, lParam), 0)        \
  X(BOOL, PostMessageA, (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam), (hWnd, Msg, wParam, lParam), 0)           \
  X(BOOL, GetMessageA, (MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax),                                \
    (lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax), -1) /* 0 on WM_QUIT, -1 on error */                                   \
  X(BOOL, PeekMessageA, (MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg),              \
    (lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg), 0)                                                        \
  X(BOOL, TranslateMessage, (const MSG* lpMsg), (lpMsg), 0)                                                            \
  X(LRESULT, DispatchMessageA, (const MSG* lpMsg), (lpMsg), 0)                                                         \
  X(void, PostQuitMessage, (int nExitCode), (nExitCode), void())                                                       \
  /* The same number (0xC000 to 0xFFFF) for the same name, case ignored, in every process of the */                    \
  /* session; 0 on failure. */                                                                                         \
  X(UINT, RegisterWindowMessageA, (LPCSTR lpString), (lpString), 0)                                                    \
  /* Handles the keys of dialog navigation (Tab, Enter, Escape, ...) for the window hDlg and its */                    \
  /* controls, and dispatches every other message of theirs; FALSE for a message to another window. */                 \
  X(BOOL, IsDialogMessageA, (HWND hDlg, MSG* lpMsg), (hDlg, lpMsg), 0)                                                 \
  /* The next (or previous) enabled, visible control with WS_TABSTOP after hCtl; hCtl null and */                      \
  /* bPrevious FALSE: the first one. Null when there is none. */                                                       \
  X(HWND, GetNextDlgTabItem, (HWND hDlg, HWND hCtl, BOOL bPrevious), (hDlg, hCtl, bPrevious), nullptr)                 \
  X(LRESULT, DefWindowProcA, (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam), (hWnd, Msg, wParam, lParam), 0)      \
  /* Modal; returns the IDxxx of the button pressed, 0 on failure. */                                                  \
  X(int, MessageBoxA, (HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType), (hWnd, lpText, lpCaption, uType), 0)   \
  X(BOOL, GetCursorPos, (POINT* lpPoint), (lpPoint), 0)                                                                \
  /* WM_TIMER with wParam nIDEvent to hWnd every uElapse ms until killed; no timer procedure. 0 on */                  \
  /* failure. */                                                                                                       \
  X(UINT_PTR, SetTimer, (HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, void* lpTimerFunc),                               \
    (hWnd, nIDEvent, uElapse, lpTimerFunc), 0)                                                                         \
  X(BOOL, KillTimer, (HWND hWnd, UINT_PTR uIDEvent), (hWnd, uIDEvent), 0)
// The last entry of a row is the result of a failed call. GetMessageA has -1 there because 0
// already means WM_QUIT; a loop that tests just for nonzero would go on after an error with a MSG
// that was not filled.
PLAT_USER_CALLS(PLAT_DECLARE)

}  // namespace plat
