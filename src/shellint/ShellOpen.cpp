/*
 * Asks the shell to open the boot file or the download page, and turns a refusal into a raised
 * error for the first and a dialog for the second.
 */
#include "shellint/ShellOpen.h"

#include "boot/BootConfig.h"
#include "classlib/Dialogs.h"
#include "classlib/LibraryTexts.h"
#include "classlib/SysUtils.h"
#include "platform/Shell.h"

#ifndef TARNWICK_DOWNLOAD_URL
#error "TARNWICK_DOWNLOAD_URL is set by the build"
#endif

const std::string DownloadUrl = TARNWICK_DOWNLOAD_URL;

namespace {
// ShellExecuteA answers with a number in place of an instance handle: above 32 means started.
bool Started(plat::HINSTANCE result) { return reinterpret_cast<plat::UINT_PTR>(result) > 32; }
}  // namespace

void OpenBootFile(plat::HWND mainWindow) {
  // The null verb asks for the file type's default action.
  if (!Started(plat::ShellExecuteA(mainWindow, nullptr, BootIniPath.c_str(), nullptr, nullptr, plat::SW_SHOWNORMAL)))
    RaiseLocated();
}

void OpenDownloadPage(plat::HWND appWindow) {
  // A failure ends here in a dialog, so the caller sees no error.
  if (!Started(plat::ShellExecuteA(appWindow, "open", DownloadUrl.c_str(), nullptr, ".", plat::SW_SHOWNORMAL)))
    MessageDlg(LibraryTexts().DownloadFailed, mtError, {mbOK}, 0);
}
