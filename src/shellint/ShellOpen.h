#pragma once
// Handing the boot file and the download page to the shell.
#include <string>

#include "platform/Types.h"

// The web address of the maker's download page, fixed when the program is built.
extern const std::string DownloadUrl;

// Opens the boot file with the shell's default action for its type; raises a located error
// when the shell could not.
void OpenBootFile(plat::HWND mainWindow);

// Opens the download page; when the shell could not, says so in an error dialog.
void OpenDownloadPage(plat::HWND appWindow);
