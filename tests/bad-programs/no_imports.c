/* Linked without any library: a program file that imports nothing. */
int entry(void) {
  return 0;
}
