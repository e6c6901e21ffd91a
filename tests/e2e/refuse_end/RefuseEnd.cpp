// A program that says no when Windows asks whether the session may end, as an unsaved document
// would. Started before the program under test, it stops a restart before that program is asked.
// Each question is written to the file named on the command line; WM_CLOSE ends it.
#include <windows.h>

#include <cstdio>

namespace {

const char* logPath = nullptr;

void Log(const char* line) {
  if (FILE* f = std::fopen(logPath, "ab")) {
    std::fprintf(f, "%s\n", line);
    std::fclose(f);
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  switch (message) {
    case WM_QUERYENDSESSION:
      Log("refused");
      return FALSE;
    case WM_ENDSESSION:
      Log(wParam ? "ended" : "kept");
      return 0;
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
  windowClass.lpszClassName = "E2ERefuseEnd";
  if (!RegisterClassA(&windowClass)) return 1;
  if (!CreateWindowExA(0, "E2ERefuseEnd", "E2ERefuseEnd", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, instance,
                       nullptr))
    return 1;
  Log("start");
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
