#include "shell/Entry.h"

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
// Named after the program, not its folder: one resident copy per session, wherever it was started.
constexpr const char* kResidentName = "Tarnwick2000.Resident";

// Whether this start is the session's only copy of the program: the first holds the named object
// in `holder` until it ends, a later one opens the same object (or, when another user made it, is
// denied it). An object that could not be made at all decides nothing: the start goes on.
bool ClaimResidence(TKernelHandle& holder) {
  const plat::HANDLE handle = plat::CreateMutexA(nullptr, plat::FALSE, kResidentName);
  const plat::DWORD error = plat::GetLastError();
  holder.Reset(handle);
  if (holder.Valid()) return error != plat::ERROR_ALREADY_EXISTS;
  return error != plat::ERROR_ACCESS_DENIED;
}

}  // namespace

void StartTarnwick() {
  ChooseLanguage();
  TKernelHandle resident;  // held until the message loop ends
  if (!ClaimResidence(resident)) {
    // Before any file is touched or window made: ShowMessage's box (the title as its caption, OK),
    // owned by no window since this start makes none.
    plat::MessageBoxA(nullptr, Format(Texts().AlreadyRunning, kTitle).c_str(), kTitle, plat::MB_OK);
    return;
  }
  Application->Initialize();
  Application->SetTitle(kTitle);
  Application->CreateForm(MainForm);
  Application->CreateForm(AboutBox);
  AboutBox->SetCaption(Texts().AboutItem);
  Application->SetShowMainForm(false);
  Application->Run();
}

int RunTarnwick() { return RunApplication(StartTarnwick); }
