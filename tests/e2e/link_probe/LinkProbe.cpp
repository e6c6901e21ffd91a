// Drives the real shell link object through our own interface declarations: saves a link with
// CreateShortcut in the Startup folder, loads it back in a fresh object and prints its fields, so a
// slot out of order in our vtables shows as a wrong field or a crash. Exits with the number of
// checks that failed.
#include <cstdio>
#include <string>

#include "platform/Platform.h"
#include "shellint/StartupShortcut.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what, const std::string& detail = "") {
  std::printf("%s %s%s%s\n", ok ? "ok  " : "FAIL", what, detail.empty() ? "" : ": ", detail.c_str());
  if (!ok) ++failures;
}

std::string StartupFolder() {
  plat::ITEMIDLIST* list = nullptr;
  if (plat::FAILED(plat::SHGetSpecialFolderLocation(nullptr, plat::CSIDL_STARTUP, &list))) return "";
  char path[plat::MAX_PATH] = "";
  plat::BOOL ok = plat::SHGetPathFromIDListA(list, path);
  plat::CoTaskMemFree(list);
  return ok ? path : "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string target = argc > 1 ? argv[1] : "C:\\Tarnwick\\tarnwick.exe";
  const std::string folder = StartupFolder();
  Check(!folder.empty(), "Startup folder", folder);
  const std::string link = folder + "\\" + StartupLinkName(target);

  Check(plat::SUCCEEDED(plat::CoInitialize(nullptr)), "CoInitialize");
  Check(CreateShortcut(target, link, "Tarnwick 2000", "C:\\Tarnwick\\"), "CreateShortcut", link);
  Check(!CreateShortcut(target, "C:\\no such folder\\x.lnk", "Tarnwick 2000", ""), "a save into no folder fails");

  plat::IShellLinkA* shellLink = nullptr;
  plat::IPersistFile* file = nullptr;
  if (plat::SUCCEEDED(plat::CoCreateInstance(plat::CLSID_ShellLink, nullptr, plat::CLSCTX_INPROC_SERVER,
                                             plat::IID_IShellLinkA, reinterpret_cast<void**>(&shellLink))) &&
      plat::SUCCEEDED(shellLink->QueryInterface(plat::IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    plat::CLSID id{};
    Check(plat::SUCCEEDED(file->GetClassID(&id)) && plat::IsEqualGUID(id, plat::CLSID_ShellLink), "GetClassID");
    plat::WCHAR wide[plat::MAX_PATH] = {};
    plat::MultiByteToWideChar(plat::CP_ACP, 0, link.c_str(), -1, wide, plat::MAX_PATH);
    Check(plat::SUCCEEDED(file->Load(wide, 0)), "Load");
    // Each getter into a buffer that starts out non-empty, so a getter that writes nothing shows.
    auto get = [](auto call) {
      char text[plat::MAX_PATH] = "unset";
      return plat::SUCCEEDED(call(text)) ? std::string(text) : std::string("(failed)");
    };
    const std::string path = get([&](char* t) { return shellLink->GetPath(t, plat::MAX_PATH, nullptr, 0); });
    Check(path == target, "GetPath", path);
    const std::string description = get([&](char* t) { return shellLink->GetDescription(t, plat::MAX_PATH); });
    Check(description == "Tarnwick 2000", "GetDescription", description);
    const std::string directory = get([&](char* t) { return shellLink->GetWorkingDirectory(t, plat::MAX_PATH); });
    Check(directory == "C:\\Tarnwick\\", "GetWorkingDirectory", directory);
    const std::string arguments = get([&](char* t) { return shellLink->GetArguments(t, plat::MAX_PATH); });
    Check(arguments.empty(), "no arguments", arguments);
    plat::WORD hotkey = 1;
    Check(plat::SUCCEEDED(shellLink->GetHotkey(&hotkey)) && hotkey == 0, "no hot key");
    Check(file->Release() == 1, "IPersistFile::Release");
    Check(shellLink->Release() == 0, "IShellLinkA::Release");
  } else {
    Check(false, "a second link object");
  }
  plat::CoUninitialize();
  std::fflush(stdout);
  return failures;
}
