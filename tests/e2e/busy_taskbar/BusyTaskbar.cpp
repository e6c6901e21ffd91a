// A taskbar still busy at logon: a window of the taskbar's class "Shell_TrayWnd" that answers FALSE
// to every WM_COPYDATA, the message through which Shell_NotifyIcon reaches the notification area.
// Wine's Shell_NotifyIcon sends to the first window of that class in the Z order (FindWindowExW):
// one made after the real taskbar's comes first, and this one is topmost as well, so that the
// taskbar raising its own does not get it in front. Each refused request is written to the file
// named on the command line as "refused MESSAGE" (NIM_ADD is 0); WM_CLOSE ends it.
#include <windows.h>

#include <cstdio>

namespace {

const char* logPath = nullptr;

void Log(const char* format, unsigned long value = 0) {
  if (FILE* f = std::fopen(logPath, "ab")) {
    std::fprintf(f, format, value);
    std::fprintf(f, "\n");
    std::fclose(f);
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  switch (message) {
    case WM_COPYDATA:
      Log("refused %lu", static_cast<unsigned long>(reinterpret_cast<const COPYDATASTRUCT*>(lParam)->dwData));
      return FALSE;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  logPath = commandLine;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "Shell_TrayWnd";
  if (!RegisterClassA(&windowClass)) return 1;
  if (!CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "Shell_TrayWnd", "E2EBusyTaskbar", WS_POPUP, 0, 0, 10, 10,
                       nullptr, nullptr, instance, nullptr))
    return 1;
  Log("start");
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
