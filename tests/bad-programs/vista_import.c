/* Imports a function Windows 2000 and XP lack. */
#define _WIN32_WINNT 0x0600
#include <windows.h>

int main(void) {
  return GetTickCount64() == 0;
}
