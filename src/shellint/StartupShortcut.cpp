/*
 * Puts a shortcut to the program into the user's Startup folder through the shell's COM link
 * object. RegisterStartupShortcut finds the folder, stops if the link is already there, and
 * otherwise has CreateShortcut write it while COM is initialised. Small owner classes release the
 * interfaces, the item list and COM itself on every way out, early returns included.
 */
#include "shellint/StartupShortcut.h"

#include "classlib/Dialogs.h"
#include "classlib/LibraryTexts.h"
#include "classlib/SysUtils.h"
#include "classlib/WideText.h"
#include "platform/Com.h"
#include "platform/Shell.h"

namespace {

// Owns one interface pointer and releases it once. Out is meant for an empty reference: filling it
// a second time would overwrite the first pointer without releasing it.
template <class Interface>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (p_) p_->Release();
  }
  void** Out() { return reinterpret_cast<void**>(&p_); }
  Interface* operator->() const { return p_; }

 private:
  Interface* p_ = nullptr;
};

// Every CoInitialize that succeeded (S_FALSE included) is matched by one CoUninitialize.
class ComApartment {
 public:
  ComApartment() : hr_(plat::CoInitialize(nullptr)) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (plat::SUCCEEDED(hr_)) plat::CoUninitialize();
  }

 private:
  plat::HRESULT hr_;
};

// The shell allocates the list and leaves it to the caller to free with CoTaskMemFree.
class ItemIdList {
 public:
  ItemIdList() = default;
  ItemIdList(const ItemIdList&) = delete;
  ItemIdList& operator=(const ItemIdList&) = delete;
  ~ItemIdList() {
    if (list_) plat::CoTaskMemFree(list_);
  }
  plat::ITEMIDLIST** Out() { return &list_; }
  const plat::ITEMIDLIST* Get() const { return list_; }

 private:
  plat::ITEMIDLIST* list_ = nullptr;
};

// The link object takes each field from a MAX_PATH buffer: a longer one is refused, never cut
// short into a shortcut that points somewhere else.
bool FitsPathBuffer(const std::string& text) { return text.size() < plat::MAX_PATH; }

std::string StartupFolder(plat::HWND mainWindow) {
  ItemIdList list;
  if (plat::FAILED(plat::SHGetSpecialFolderLocation(mainWindow, plat::CSIDL_STARTUP, list.Out()))) RaiseLocated();
  char path[plat::MAX_PATH];
  if (!plat::SHGetPathFromIDListA(list.Get(), path)) RaiseLocated();
  return path;
}

}  // namespace

// "C:\Tools\App.exe" gives "App.lnk".
std::string StartupLinkName(const std::string& exeName) { return ChangeFileExt(ExtractFileName(exeName), ".lnk"); }

// Needs COM initialised on the calling thread for as long as it runs. Any step that fails returns
// false, and the link file is written only by the final Save.
bool CreateShortcut(std::string targetPath, std::string linkPath, std::string description,
                    std::string workingDirectory) {
  // MAX_PATH counts the terminating null: with its value of 260, 259 bytes pass and 260 are
  // refused.
  if (!FitsPathBuffer(targetPath) || !FitsPathBuffer(description) || !FitsPathBuffer(workingDirectory))
    return false;
  plat::WCHAR wideLinkPath[plat::MAX_PATH];
  // IPersistFile takes a wide path, unlike the ANSI link interface.
  if (!StringToWideChar(linkPath, wideLinkPath, plat::MAX_PATH)) return false;

  // Declared in this order so that the IPersistFile is released before the link.
  ComRef<plat::IShellLinkA> link;
  if (plat::FAILED(plat::CoCreateInstance(plat::CLSID_ShellLink, nullptr, plat::CLSCTX_INPROC_SERVER,
                                          plat::IID_IShellLinkA, link.Out())))
    return false;
  ComRef<plat::IPersistFile> file;
  if (plat::FAILED(link->QueryInterface(plat::IID_IPersistFile, file.Out()))) return false;

  if (plat::FAILED(link->SetPath(targetPath.c_str()))) return false;
  if (plat::FAILED(link->SetDescription(description.c_str()))) return false;
  if (!workingDirectory.empty() && plat::FAILED(link->SetWorkingDirectory(workingDirectory.c_str()))) return false;
  return plat::SUCCEEDED(file->Save(wideLinkPath, plat::TRUE));
}

void RegisterStartupShortcut(plat::HWND mainWindow, const std::string& exeName, const std::string& title) {
  const std::string linkPath = StartupFolder(mainWindow) + "\\" + StartupLinkName(exeName);
  // Only the name is checked; an existing link is left alone wherever it points.
  if (FileExists(linkPath)) {
    ShowMessage(LibraryTexts().AlreadyRegistered);
    return;
  }

  // The inner scope closes COM before any message is shown or error raised. CreateShortcut has
  // released its interfaces by then, as it must before CoUninitialize.
  bool saved;
  {
    ComApartment com;
    saved = CreateShortcut(exeName, linkPath, title, ExtractFilePath(exeName));
  }
  if (!saved) RaiseLocated();
  ShowMessage(LibraryTexts().Registered);
}
