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


struct LinkFields {
  std::string path, description, directory, arguments;
  plat::WORD hotkey = 1;
};

// Loads a link file into a fresh link object through our declarations; COM must be initialised.
bool ReadLink(const std::string& link, LinkFields& fields) {
  plat::IShellLinkA* shellLink = nullptr;
  plat::IPersistFile* file = nullptr;
  if (plat::FAILED(plat::CoCreateInstance(plat::CLSID_ShellLink, nullptr, plat::CLSCTX_INPROC_SERVER,
                                          plat::IID_IShellLinkA, reinterpret_cast<void**>(&shellLink))))
    return false;
  bool ok = plat::SUCCEEDED(shellLink->QueryInterface(plat::IID_IPersistFile, reinterpret_cast<void**>(&file)));
  if (ok) {
    plat::CLSID id{};
    Check(plat::SUCCEEDED(file->GetClassID(&id)) && plat::IsEqualGUID(id, plat::CLSID_ShellLink), "GetClassID");
    plat::WCHAR wide[plat::MAX_PATH] = {};
    plat::MultiByteToWideChar(plat::CP_ACP, 0, link.c_str(), -1, wide, plat::MAX_PATH);
    ok = plat::SUCCEEDED(file->Load(wide, 0));
  }
  if (ok) {
    // Each getter into a buffer that starts out non-empty, so a getter that writes nothing shows.
    auto get = [](auto call) {
      char text[plat::MAX_PATH] = "unset";
      return plat::SUCCEEDED(call(text)) ? std::string(text) : std::string("(failed)");
    };
    fields.path = get([&](char* t) { return shellLink->GetPath(t, plat::MAX_PATH, nullptr, 0); });
    fields.description = get([&](char* t) { return shellLink->GetDescription(t, plat::MAX_PATH); });
    fields.directory = get([&](char* t) { return shellLink->GetWorkingDirectory(t, plat::MAX_PATH); });
    fields.arguments = get([&](char* t) { return shellLink->GetArguments(t, plat::MAX_PATH); });
    if (plat::FAILED(shellLink->GetHotkey(&fields.hotkey))) fields.hotkey = 0xFFFF;
  }
  if (file) Check(file->Release() == 1, "IPersistFile::Release");
  Check(shellLink->Release() == 0, "IShellLinkA::Release");
  return ok;
}

}  // namespace

// e2e_link_probe.exe [TARGET]: the round trip; e2e_link_probe.exe --read LINK: prints the fields of a
// link file as "field value" lines.
int main(int argc, char** argv) {
  Check(plat::SUCCEEDED(plat::CoInitialize(nullptr)), "CoInitialize");
  if (argc > 2 && std::string(argv[1]) == "--read") {
    LinkFields fields;
    bool ok = ReadLink(argv[2], fields);
    std::printf("path %s\ndescription %s\ndirectory %s\narguments %s\nhotkey %u\n", fields.path.c_str(),
                fields.description.c_str(), fields.directory.c_str(), fields.arguments.c_str(), fields.hotkey);
    plat::CoUninitialize();
    std::fflush(stdout);
    return ok ? failures : failures + 1;
  }

  const std::string target = argc > 1 ? argv[1] : "C:\\Tarnwick\\tarnwick.exe";
  const std::string folder = StartupFolder();
  Check(!folder.empty(), "Startup folder", folder);
  const std::string link = folder + "\\" + StartupLinkName(target);
  Check(CreateShortcut(target, link, "Tarnwick 2000", "C:\\Tarnwick\\"), "CreateShortcut", link);
  Check(!CreateShortcut(target, "C:\\no such folder\\x.lnk", "Tarnwick 2000", ""), "a save into no folder fails");

  LinkFields fields;
  Check(ReadLink(link, fields), "Load");
  Check(fields.path == target, "GetPath", fields.path);
  Check(fields.description == "Tarnwick 2000", "GetDescription", fields.description);
  Check(fields.directory == "C:\\Tarnwick\\", "GetWorkingDirectory", fields.directory);
  Check(fields.arguments.empty(), "no arguments", fields.arguments);
  Check(fields.hotkey == 0, "no hot key");
  plat::CoUninitialize();
  std::fflush(stdout);
  return failures;
}
