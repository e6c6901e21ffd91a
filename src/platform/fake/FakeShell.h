#pragma once
// Control surface of the fake shell and COM. Every call is recorded (fake::Calls), the interface
// methods as "IShellLinkA::SetPath(...)", "IPersistFile::Save(...)"; each can be made to fail with
// fake::FailCall on the name before the "(" (an HRESULT call then returns
// HRESULT_FROM_WIN32(error), ShellExecuteA returns the error itself).
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace fake {

// What one shell link object was told, kept after the object is gone.
struct ShellLinkRecord {
  std::string path;
  std::string description;
  std::string workingDirectory;
  std::string arguments;
  std::vector<std::string> fieldsSet;  // the setters called, in order: "SetPath", "SetDescription", ...
  std::vector<std::u16string> savedAs;  // file names of successful saves, as UTF-16
  plat::BOOL remember = plat::FALSE;    // of the last successful save
};
// Every shell link object created since Reset, in order of creation.
const std::vector<ShellLinkRecord>& ShellLinks();

int ComInitDepth();        // CoInitialize calls that succeeded less CoUninitialize calls
int LiveComReferences();   // references held on fake COM objects
int LiveItemIdLists();     // item identifier lists handed out and not freed

// The path SHGetPathFromIDListA gives for a special folder; an empty path makes that call fail.
// After Reset the Startup folder is C:\Documents and Settings\User\Start Menu\Programs\Startup,
// present in the file system.
void SetSpecialFolderPath(int csidl, const std::string& path);
std::string SpecialFolderPath(int csidl);

// What ShellExecuteA returns unless a failure is scripted (33 after Reset).
void SetShellExecuteResult(plat::UINT_PTR result);

}  // namespace fake
