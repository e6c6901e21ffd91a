#pragma once
// The program's run from its entry point to its exit code.
#include <functional>
#include <string>

// Initialises the application, gives it `title`, makes the forms through `createForms`, keeps the
// main form hidden and runs the message loop until the application terminates. An error of any
// kind that escapes these steps is shown with the application's default report and ends the run.
// Always 0.
int RunApplication(const std::string& title, const std::function<void()>& createForms);

// Tarnwick itself: the main window, then the About box. A start while the program runs already in
// the session only says so and ends; it touches no file and makes no window. Always 0.
int RunTarnwick();
