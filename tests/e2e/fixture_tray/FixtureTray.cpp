// A tiny resident program for proving the end-to-end driver: a notification-area icon whose
// right-button menu offers two entries (each asks for confirmation), a notice, the hidden main
// window with one button per entry, registering itself in the Startup folder, a restart request
// and quitting. Starts and answers are appended to fixture.log beside it.
#include <windows.h>
#include <objidl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

// Runs a message loop over two windows: an unseen one that receives the tray icon's mouse
// messages, and a main window that starts hidden. A right press on the icon opens the menu, and
// the chosen id goes to the same dispatcher that serves the main window's buttons. The outcomes of
// most commands are appended to the log. Quitting destroys the unseen window, whose teardown
// removes the icon and ends the loop.
constexpr UINT kCallbackMessage = 1224;
constexpr UINT kIconId = 7;
// Shared by menu items and button controls. None may be 0, which TrackPopupMenu returns when the
// menu is dismissed.
enum : UINT { kAlpha = 101, kBeta = 102, kNotice = 103, kShow = 104, kQuit = 105, kStartup = 106, kRestart = 107 };

// The record as Windows 2000's shell knows it (up to the balloon fields): a larger cbSize may be
// refused there, and later shells still take this one.
constexpr DWORD kNotifyIconSize = NOTIFYICONDATAA_V2_SIZE;
#ifndef _WIN64
// Checked for 32-bit builds only, as wider handles change the structure's size.
static_assert(kNotifyIconSize == 488);
#endif

// Both are set in WinMain before the message loop starts, so the handlers can rely on them.
HWND g_callback = nullptr;
HWND g_main = nullptr;

std::string ExePath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  return path;
}

// Keeps the path up to and including the last backslash: C:\x\a.exe gives C:\x\fixture.log. The
// file is opened and closed for each line, so a reader sees it at once; if it cannot be opened,
// the line is dropped.
void Log(const std::string& line) {
  std::string log = ExePath();
  log = log.substr(0, log.find_last_of('\\') + 1) + "fixture.log";
  if (FILE* f = std::fopen(log.c_str(), "ab")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

// Blocks until the box is answered, then logs "ok Alpha" or "cancel Alpha"; every result but IDOK
// counts as cancel.
void Confirm(const char* name) {
  std::string text = std::string(name) + "を起動します。よろしいですか。";
  int answer = MessageBoxA(g_main, text.c_str(), "再起動", MB_OKCANCEL);
  Log(std::string(answer == IDOK ? "ok " : "cancel ") + name);
}

void RegisterStartup() {
  char folder[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_STARTUP, TRUE)) return Log("no startup folder");
  std::string link = std::string(folder) + "\\e2e_fixture_tray.lnk";
  wchar_t wide[MAX_PATH] = {};
  // IPersistFile::Save takes a wide path; the length -1 converts the terminator too.
  MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
  CoInitialize(nullptr);
  IShellLinkA* shellLink = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&shellLink)))) {
    shellLink->SetPath(ExePath().c_str());
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      Log(SUCCEEDED(file->Save(wide, TRUE)) ? "registered" : "not registered");
      // Both interfaces must be released before CoUninitialize.
      file->Release();
    }
    shellLink->Release();
  }
  CoUninitialize();
}

// An id of 0, from a dismissed menu, falls through to default and does nothing.
void Command(UINT id) {
  switch (id) {
    case kAlpha: Confirm("Alpha"); break;
    case kBeta: Confirm("Beta"); break;
    case kNotice: MessageBoxA(g_main, "一行目\n二行目", "お知らせ", MB_OK); Log("notice"); break;
    case kShow: ShowWindow(g_main, SW_SHOW); SetForegroundWindow(g_main); break;
    case kQuit: DestroyWindow(g_callback); break;
    case kStartup: RegisterStartup(); break;
    // "restart" means the request was accepted; the shutdown itself goes on asynchronously.
    case kRestart: Log(ExitWindowsEx(EWX_REBOOT, 0) ? "restart" : "no restart"); break;
    default: break;
  }
}

void PopUp(HWND window) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, kAlpha, "再起動:Alpha");
  AppendMenuA(menu, MF_STRING, kBeta, "再起動:Beta");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 0, "使えない項目");
  AppendMenuA(menu, MF_STRING, kNotice, "お知らせ");
  AppendMenuA(menu, MF_STRING, kShow, "表示");
  AppendMenuA(menu, MF_STRING, kStartup, "スタートアップに登録");
  AppendMenuA(menu, MF_STRING, kRestart, "再起動");
  AppendMenuA(menu, MF_STRING, kQuit, "常駐終了");
  POINT at = {};
  GetCursorPos(&at);
  // Without the foreground, the menu would stay open when the user clicks elsewhere; the WM_NULL
  // posted afterwards completes that well-known workaround.
  SetForegroundWindow(window);
  // TPM_RETURNCMD hands back the id instead of sending WM_COMMAND, so the command runs only once
  // the menu is destroyed.
  UINT id = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr));
  PostMessageA(window, WM_NULL, 0, 0);
  DestroyMenu(menu);
  Command(id);
}

LRESULT CALLBACK CallbackProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  // The shell passes the icon's id in wParam and the mouse message in lParam.
  if (message == kCallbackMessage && wParam == kIconId && lParam == WM_RBUTTONDOWN) {
    PopUp(window);
    return 0;
  }
  if (message == WM_DESTROY) {
    NOTIFYICONDATAA icon = {};
    icon.cbSize = kNotifyIconSize;
    icon.hWnd = window;
    icon.uID = kIconId;
    // The shell finds the icon by window and id together, so both must match those used to add it.
    Shell_NotifyIconA(NIM_DELETE, &icon);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    Command(LOWORD(wParam));
    return 0;
  }
  // Closing only hides the window, so that kShow can bring it back.
  if (message == WM_CLOSE) {
    ShowWindow(window, SW_HIDE);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Log("start");
  WNDCLASSA cls = {};
  cls.hInstance = instance;
  cls.lpfnWndProc = CallbackProc;
  cls.lpszClassName = "E2EFixtureCallback";
  RegisterClassA(&cls);
  // RegisterClassA has copied the first class, so the structure can be reused.
  cls.lpfnWndProc = MainProc;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  cls.lpszClassName = "E2EFixtureMain";
  RegisterClassA(&cls);

  g_callback = CreateWindowA("E2EFixtureCallback", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  // Created without WS_VISIBLE, so it stays hidden until kShow.
  g_main = CreateWindowA("E2EFixtureMain", "E2E Fixture", WS_CAPTION | WS_SYSMENU, 100, 100, 260, 120, nullptr,
                         nullptr, instance, nullptr);
  CreateWindowA("BUTTON", "Alpha", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 100, 30, g_main,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kAlpha)), instance, nullptr);
  CreateWindowA("BUTTON", "Beta", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 120, 10, 100, 30, g_main,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kBeta)), instance, nullptr);

  NOTIFYICONDATAA icon = {};
  icon.cbSize = kNotifyIconSize;
  icon.hWnd = g_callback;
  icon.uID = kIconId;
  icon.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
  icon.uCallbackMessage = kCallbackMessage;
  icon.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  lstrcpynA(icon.szTip, "E2E Fixture", sizeof icon.szTip);
  if (!Shell_NotifyIconA(NIM_ADD, &icon)) return 3;

  MSG message;
  // Stops on WM_QUIT (0) and on an error (-1).
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
