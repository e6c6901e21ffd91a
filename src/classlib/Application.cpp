#include <cstdlib>
#include <type_traits>

#include "classlib/Forms.h"
#include "platform/Kernel.h"

using namespace plat;

TApplication* Application = new TApplication(nullptr);

void DoneApplication() {
  delete Application;
  Application = nullptr;
}

namespace {

constexpr const char* kAppClass = "TApplication";

void Report(const Exception& e) noexcept {
  try {
    if (Application)
      Application->ShowException(e);
    else
      MessageBoxA(nullptr, e.Message().c_str(), nullptr, MB_OK | MB_ICONERROR);
  } catch (...) {
    // Nothing sensible is left to do when the report itself fails.
  }
}

}  // namespace

void HandleException() noexcept {
  try {
    throw;
  } catch (const Exception& e) {
    Report(e);
  } catch (const std::exception& e) {
    Report(Exception(e.what()));
  } catch (...) {
    Report(Exception("Unknown exception"));
  }
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
  DestroyComponents();  // the forms, while the application's window still exists
  if (FHandle) {
    HWND h = FHandle;
    FHandle = nullptr;
    SetWindowLongPtrA(h, GWLP_USERDATA, 0);
    DestroyWindow(h);
  }
}

void TApplication::Initialize() {
  // Registered now, after every unit's statics exist, so it runs before any of them is destroyed:
  // the forms and their components go while the units they use are still whole.
  static const bool atExit = (std::atexit(&DoneApplication), true);
  (void)atExit;
  (void)Handle();
}

std::string TApplication::Title() const {
  if (FTitleSet) return FTitle;
  return ChangeFileExt(ExtractFileName(ExeName()), "");
}

void TApplication::SetTitle(const std::string& value) {
  FTitle = value;
  FTitleSet = true;
  if (FHandle) SetWindowTextA(FHandle, FTitle.c_str());
}

std::string TApplication::ExeName() const {
  char name[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(nullptr, name, MAX_PATH);
  return std::string(name, n);
}

HWND TApplication::Handle() {
  if (FHandle) return FHandle;
  WNDCLASSA wc{};
  static_assert(std::is_same_v<decltype(&TApplication::AppWndProc), WNDPROC> && IsWinapi<WNDPROC>,
                "AppWndProc must be a WNDPROC: stdcall and noexcept");
  wc.lpfnWndProc = &TApplication::AppWndProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kAppClass;
  if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw EOSError("Cannot register the application's window class");
  // Never shown: a resident program's own window only owns boxes and receives messages.
  HWND h = CreateWindowExA(0, kAppClass, Title().c_str(), WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU, 0, 0,
                           0, 0, nullptr, nullptr, wc.hInstance, this);
  if (!h) throw EOSError("Cannot create the application's window");
  FHandle = h;
  return FHandle;
}

LRESULT PLAT_WINAPI TApplication::AppWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
  auto* self = reinterpret_cast<TApplication*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self && msg == WM_NCCREATE) {
    self = static_cast<TApplication*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (self && msg == WM_CLOSE) {
    try {
      if (self->FMainForm)
        self->FMainForm->Close();
      else
        self->Terminate();
    } catch (...) {
      HandleException();
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void TApplication::Run() {
  try {
    if (FMainForm && FShowMainForm) FMainForm->Show();
  } catch (...) {
    HandleException();
  }
  while (!FTerminated) {
    bool go = true;
    try {
      go = HandleMessage();
    } catch (...) {
      HandleException();
    }
    if (!go) break;
  }
}

void TApplication::Terminate() { PostQuitMessage(0); }

namespace {

// The dialog manager takes the messages of the active form and its controls, so that Tab, Enter
// and Escape work as in any dialog; true when it handled the message.
bool DialogMessage(MSG& msg) {
  HWND active = GetActiveWindow();
  if (!dynamic_cast<TForm*>(FindControl(active))) return false;
  return IsDialogMessageA(active, &msg) != FALSE;
}

}  // namespace

bool TApplication::HandleMessage() {
  MSG msg{};
  BOOL got = GetMessageA(&msg, nullptr, 0, 0);
  if (got == 0) {
    FTerminated = true;
    return false;
  }
  if (got == -1) return false;
  if (DialogMessage(msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}

void TApplication::ProcessMessages() {
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      FTerminated = true;
      return;
    }
    if (DialogMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void TApplication::ShowException(const Exception& E) {
  std::string text = E.Message();
  // "." only after a character that sorts above it: not after "." itself, "!" or ")".
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
  MessageBox(text, Title(), MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
  TModalScope scope;
  HWND owner = nullptr;
  try {
    owner = Handle();
  } catch (const EOSError&) {
    // A box without an owner still reaches the user.
  }
  return MessageBoxA(owner, Text.c_str(), Caption.c_str(), Flags);
}

std::vector<TForm*> TApplication::ShownForms() const {
  std::vector<TForm*> out;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* form = dynamic_cast<TForm*>(Components(i)))
      if (form->HandleAllocated() && IsWindowVisible(form->Handle())) out.push_back(form);
  return out;
}

TModalScope::TModalScope(TForm* except) {
  FActive = GetActiveWindow();
  if (!Application) return;
  for (TForm* form : Application->ShownForms())
    if (form != except && IsWindowEnabled(form->Handle())) {
      EnableWindow(form->Handle(), FALSE);
      FDisabled.push_back(form->Handle());
    }
}

TModalScope::~TModalScope() {
  for (HWND h : FDisabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  if (FActive && IsWindow(FActive) && IsWindowVisible(FActive)) SetActiveWindow(FActive);
}
