#include "shell/Entry.h"

#include <cctype>
#include <cstdint>

#include "boot/BootConfig.h"
#include "boot/BootFile.h"
#include "classlib/Controls.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "shell/Main.h"
#include "shell/Texts.h"
#include "version/Version.h"

int RunApplication(const std::function<void()>& steps) {
  try {
    steps();
  } catch (...) {
    HandleException();
  }
  DoneApplication();
  return 0;
}

namespace {

constexpr const char* kTitle = "Tarnwick 2000";
// One resident copy per machine, whatever the session: the change state belongs to the machine's
// boot file. Systems without session namespaces refuse the prefix; there the plain name serves.
constexpr const char* kResidentName = "Global\\Tarnwick2000.Resident";
constexpr const char* kPlainResidentName = "Tarnwick2000.Resident";

// Whether the object was there already: true when it was, or when another user's copy made it and
// it is refused to us. An object that could not be made at all decides nothing.
bool HeldAlready(TKernelHandle& holder, const char* name) {
  const plat::HANDLE handle = plat::CreateMutexA(nullptr, plat::FALSE, name);
  const plat::DWORD error = plat::GetLastError();
  holder.Reset(handle);
  if (holder.Valid()) return error == plat::ERROR_ALREADY_EXISTS;
  return error == plat::ERROR_ACCESS_DENIED;
}

bool HeldAlreadyOnTheMachine(TKernelHandle& holder, const std::string& prefixedName) {
  const std::string plainName = prefixedName.substr(prefixedName.find('\\') + 1);
  const bool held = HeldAlready(holder, prefixedName.c_str());
  if (holder.Valid() || held) return held;
  return HeldAlready(holder, plainName.c_str());
}

}  // namespace

std::string InstallationObjectName(const std::string& exeName) {
  std::uint32_t hash = 2166136261u;
  for (char c : ExtractFilePath(exeName)) {
    hash ^= static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    hash *= 16777619u;
  }
  return Format("Global\\Tarnwick2000.Installation.%x", static_cast<long long>(hash));
}

namespace {

// A second copy of the program: one of the same installation touches nothing; one of another
// installation first puts back its own recorded change, which the resident copy knows nothing of,
// so that the loader is not left armed. Its errors are shown and the start still says why it ends.
void EndAsSecondCopy(bool sameInstallation, const std::string& exeName) {
  if (!sameInstallation) {
    try {
      TBootFile bootFile(exeName);
      if (const char* text = StartRestoreText(bootFile.RestoreRecordedChange()))
        plat::MessageBoxA(nullptr, Format(text, BootIniPath, TBootFile::ChangeRecordPath()).c_str(), kTitle,
                          plat::MB_OK);
    } catch (...) {
      HandleException();
    }
  }
  // Before any window is made: ShowMessage's box (the title as its caption, OK), owned by no
  // window since this start makes none.
  plat::MessageBoxA(nullptr, Format(Texts().AlreadyRunning, kTitle).c_str(), kTitle, plat::MB_OK);
}

}  // namespace

void StartTarnwick() {
  ChooseLanguage();
  const std::string exeName = Application->ExeName();
  TKernelHandle resident, installation;  // held until the message loop ends
  const bool running = HeldAlreadyOnTheMachine(resident, kResidentName);
  const bool sameInstallation = HeldAlreadyOnTheMachine(installation, InstallationObjectName(exeName));
  if (running) {
    EndAsSecondCopy(sameInstallation, exeName);
    return;
  }
  // Before the first window: one that cannot be made ends the start, and no change may outlive it.
  Application->SetTitle(kTitle);
  TMainForm::PutBackTheRecordedChange();
  Application->Initialize();
  Application->CreateForm(MainForm);
  Application->CreateForm(AboutBox);
  AboutBox->SetCaption(Texts().AboutItem);
  Application->SetShowMainForm(false);
  Application->Run();
}

int RunTarnwick() { return RunApplication(StartTarnwick); }
