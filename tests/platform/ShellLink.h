#pragma once
// The shell's link object in the unit tests: CoCreateInstance makes the real one, and the test
// gets it behind a proxy that puts each method call into seam::Calls() ("IShellLinkA::SetPath(D:\x)",
// "IPersistFile::Save(C:\a.lnk, 1)") and can refuse one by that name instead of calling it. A link
// saved is a real file, read back with ReadLink. COM's and the item lists' books are kept too.
#include <string>
#include <vector>

#include "Seam.h"
#include "platform/Platform.h"

namespace seam {

// Until the scope ends: the link objects made are watched, and CoInitialize,
// CoUninitialize, SHGetSpecialFolderLocation and CoTaskMemFree are counted.
Scope WatchShellLinks();
// The nth call from now of the method named "IShellLinkA::SetPath" or "IPersistFile::Save" (also
// QueryInterface, Release) fails with `error`; the real object is not called.
void FailLinkCall(const std::string& method, int nth = 1, plat::HRESULT error = plat::E_FAIL);

struct LinkObject {
  std::vector<std::string> fieldsSet;  // "SetPath", "SetDescription", ... as the real object took them
  std::vector<std::string> savedAs;    // each Save's path (ANSI), succeeded or not
};
// Each link object made since WatchShellLinks.
const std::vector<LinkObject>& ShellLinks();
// References the program holds on the proxies; item lists not freed; CoInitialize calls that
// succeeded less CoUninitialize calls.
int LiveLinkReferences();
int LiveItemIdLists();
int ComInitDepth();

struct ReadBack {
  bool loaded;
  std::string path, description, workingDirectory;
};
// A link file as a fresh link object reads it (past the seam).
ReadBack ReadLink(const std::string& file);

}  // namespace seam
