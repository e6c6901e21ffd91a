#pragma once
// The program's run from its entry point to its exit code.
#include <functional>
#include <string>

// Runs `steps`, everything from the application's initialisation to the end of its message loop.
// An error of any kind that escapes them is shown with the application's default report and ends
// the run. Then the application is done. Always 0.
int RunApplication(const std::function<void()>& steps);

// Tarnwick's steps, the program's and the tests' alike: the language; a start while the program
// runs already on the machine only says so and ends, making no window and touching no file, but
// for putting back its own recorded change when the running copy is another installation;
// otherwise the application's title, the main window, the About box in the language, the main
// window kept hidden, the message loop.
void StartTarnwick();

// The named object that the running copy of the installation in this executable's folder holds,
// beside the machine's one: a second start tells by it whether the resident copy is its own.
std::string InstallationObjectName(const std::string& exeName);

// The entry point: StartTarnwick run by RunApplication.
int RunTarnwick();
