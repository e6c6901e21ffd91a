#pragma once
// The shortcut in the user's Startup folder that starts the program at logon.
#include <string>

#include "platform/Types.h"

// The executable's file name with its last extension replaced by ".lnk".
std::string StartupLinkName(const std::string& exeName);

// Saves a shell link at linkPath with the given fields; COM must be initialised. True when the
// link file was saved. Every interface obtained is released; nothing is shown or raised.
bool CreateShortcut(std::string targetPath, std::string linkPath, std::string description,
                    std::string workingDirectory);

// Places a shortcut to exeName, described by title, in the Startup folder unless a file of its
// name is there already, and tells the user which. Raises a located error when the folder cannot
// be found or the shortcut cannot be made.
void RegisterStartupShortcut(plat::HWND mainWindow, const std::string& exeName, const std::string& title);
