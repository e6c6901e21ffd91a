// Choosing a boot entry: the two writes, then the restart.
#include "classlib/IniFiles.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "shell/Main.h"

namespace {

class TokenHandle {
 public:
  TokenHandle() = default;
  ~TokenHandle() {
    if (FHandle) plat::CloseHandle(FHandle);
  }
  TokenHandle(const TokenHandle&) = delete;
  TokenHandle& operator=(const TokenHandle&) = delete;
  plat::HANDLE* Receive() { return &FHandle; }
  plat::HANDLE Get() const { return FHandle; }

 private:
  plat::HANDLE FHandle = nullptr;
};

}  // namespace

// Every Windows NT system refuses a restart without the shutdown privilege; the minor version
// says nothing about that, the platform bit does.
void TMainForm::TestVersion() {
  const plat::DWORD version = plat::GetVersion();
  FNeedShutdownPrivilege = (version & 0x80000000u) == 0;
}

void TMainForm::ButtonClick(TObject* Sender) {
  const auto index = static_cast<TComponent*>(Sender)->Tag;
  // Once this run has changed the boot file, the restore copy holds it as it was before; a fresh
  // copy now would hold the changed file and the next start would "restore" that.
  if (!FChangeWritten) TakeRestoreCopy();

  if (!FEntryKeys || index < 0 || index >= FEntryKeys->Count()) RaiseLocated();
  const std::string key = (*FEntryKeys)[static_cast<int>(index)];
  TIniFile bootIni(BootIniPath);
  const std::string value = bootIni.ReadString(OperatingSystemsSection, key, "ERROR");
  if (value == "ERROR") RaiseLocated();

  const std::string prompt = DisplayName(value) + "を起動します。よろしいですか。";
  if (Application->MessageBox(prompt, "再起動", plat::MB_OKCANCEL) == plat::IDCANCEL) return;

  FChangeWritten = true;
  bootIni.WriteInteger(BootLoaderSection, "timeout", 0);
  bootIni.WriteString(BootLoaderSection, "default", key);

  if (FNeedShutdownPrivilege) EnableShutdownPrivilege();
  if (!plat::ExitWindowsEx(plat::EWX_REBOOT, 0)) RaiseLocated();
}

void TMainForm::EnableShutdownPrivilege() {
  TokenHandle token;
  if (!plat::OpenProcessToken(plat::GetCurrentProcess(), plat::TOKEN_ADJUST_PRIVILEGES | plat::TOKEN_QUERY,
                              token.Receive()))
    RaiseLocated();

  plat::TOKEN_PRIVILEGES request{};
  plat::LookupPrivilegeValueA(nullptr, plat::SE_SHUTDOWN_NAME, &request.Privileges[0].Luid);
  request.PrivilegeCount = 1;
  request.Privileges[0].Attributes = plat::SE_PRIVILEGE_ENABLED;
  plat::AdjustTokenPrivileges(token.Get(), plat::FALSE, &request, 0, nullptr, nullptr);
  if (plat::GetLastError() != 0) RaiseLocated();
}
