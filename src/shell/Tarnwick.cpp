// Entry point: the resident program runs until its main window closes.
#include "shell/Entry.h"

int main() { return RunTarnwick(); }
