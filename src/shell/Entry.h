#pragma once
// The program's run from its entry point to its exit code.
#include <functional>

// Runs `steps`, everything from the application's initialisation to the end of its message loop.
// An error of any kind that escapes them is shown with the application's default report and ends
// the run. Then the application is done. Always 0.
int RunApplication(const std::function<void()>& steps);

// Tarnwick's steps, the program's and the tests' alike: the language; a start while the program
// runs already in the session only says so and ends, touching no file and making no window;
// otherwise the application's title, the main window, the About box in the language, the main
// window kept hidden, the message loop.
void StartTarnwick();

// The entry point: StartTarnwick run by RunApplication.
int RunTarnwick();
