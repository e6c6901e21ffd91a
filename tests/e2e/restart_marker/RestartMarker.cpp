// Placed in the Startup folder of a scenario's prefix. Wine runs that folder after a restart, as a
// logon would, so each line this program adds to C:\e2e\restarts.log proves one restart; a start
// that was refused leaves no line.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  HANDLE log = CreateFileA("C:\\e2e\\restarts.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return 1;
  static const char line[] = "restart\n";
  DWORD written = 0;
  BOOL ok = WriteFile(log, line, sizeof line - 1, &written, nullptr);
  CloseHandle(log);
  return ok && written == sizeof line - 1 ? 0 : 2;
}
