/* Floating point through SSE registers, as a toolchain with SSE enabled would compile it. */
#include <windows.h>

volatile float a = 1.5f, b = 2.5f;

int main(void) {
  return a * b == (float)GetTickCount();
}
