/* A program that only what the lists allow: the baseline of the mutated programs. */
#include <windows.h>

int main(void) {
  return GetTickCount() == 0;
}
