#pragma once
// Handing the boot file and the download page to the shell.
#include <string>

#include "platform/Types.h"

// The web address of the maker's download page, fixed when the program is built.
extern const std::string DownloadUrl;
extern const std::string DownloadFailedMessage;  // "表示に失敗しました！\n指定した、URLを確認してください。"

// Opens the boot file with the shell's default action for its type; raises a located error
// when the shell could not.
void OpenBootFile(plat::HWND mainWindow);

// Opens the download page; false when the shell could not.
bool OpenDownloadPage(plat::HWND appWindow);
