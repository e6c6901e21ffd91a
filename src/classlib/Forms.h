#pragma once
// Forms and the application object.
//
// A form's stored layout is a C++ function of the form, ReadLayout, run by AfterConstruction with
// the form in the loading state. It sets the form's own properties and makes each component with
// CreateComponent (owner: the form, loading state set, name given), assigning properties in the
// order of the layout and storing the component in its field:
//
//   void TMainForm::ReadLayout() {
//     SetCaption("Tarnwick2000");
//     SetBorderStyle(bsDialog);
//     SetClientWidth(241);
//     OnCreate = MethodOf(this, &TMainForm::FormCreate);
//     Button1 = CreateComponent<TButton>("Button1", this);  // parent: the form
//     Button1->SetBounds(0, 0, 241, 25);
//     Button1->OnClick = MethodOf(this, &TMainForm::ButtonClick);
//   }
//
// Then Loaded runs on the form and on every component of the layout, in creation order, and last
// the OnCreate handler: an exception escaping it is shown with the default report and the
// creation completes. Make forms with Application->CreateForm(ref), which runs AfterConstruction
// after the constructors.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "classlib/Controls.h"
#include "classlib/Graphics.h"

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;  // the same numbers as IDOK and IDCANCEL
inline constexpr TModalResult mrCancel = 2;

// A form is sizeable unless its layout says otherwise (the text view example keeps that).
enum TFormBorderStyle : std::uint8_t { bsSizeable, bsDialog };
enum TPosition : std::uint8_t { poDesigned, poScreenCenter };
// The main window's OnClose keeps caHide; caNone is the one other choice a handler has (keep the form).
enum TCloseAction : std::uint8_t { caNone, caHide };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// The form's font as its layout gives it; the form's buttons draw their captions in it.
struct TFormFont {
  std::string Name;
  int Height = -11;  // negative: character height in pixels
  std::uint8_t Charset = 1;  // DEFAULT_CHARSET
  TColor Color = clWindowText;
};

// Sets the font of the application's language, name and character set, as handed down with its
// texts: a system without the Japanese font would draw the Shift-JIS set's texts as garbage.
void SetLanguageFont(TFormFont& font);

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // Reads the stored layout, runs Loaded on it, then OnCreate (see the top of this header).
  virtual void AfterConstruction();

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  void SetPosition(TPosition value) { FPosition = value; }
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  TFormFont& Font() { return FFont; }
  plat::HFONT FontHandle();  // made from Font on first use, owned by the form

  void Show();
  void Hide();
  // Closes as the platform does: a modal form ends its ShowModal with mrCancel; otherwise OnClose
  // chooses the action (caHide by default), and closing the application's main form terminates
  // the application.
  void Close();
  // Shows the form and runs messages until ModalResult is set (by a button or a handler), then
  // hides it and returns ModalResult. The application's other forms are disabled meanwhile.
  int ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;

 protected:
  virtual void ReadLayout() {}
  // A component of the layout: owned by the form, in the loading state, named; with a parent
  // when it is a control and one is given.
  template <class T>
  T* CreateComponent(const std::string& name, TWinControl* parent = nullptr) {
    T* component = new T(this);
    component->SetLoading(true);
    component->SetName(name);
    FLayout.push_back(component);
    if constexpr (std::is_base_of_v<TControl, T>) {
      if (parent) component->SetParent(parent);
    }
    return component;
  }

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void VisibleChanged() override;
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoClose(TCloseAction& Action);

 private:
  void WMClose(TMessage& Message);
  void WMCommand(TMessage& Message);
  void DMGetDefId(TMessage& Message);
  void FocusFirstControl();
  void WMSysCommand(TMessage& Message);
  void ApplyClientSize();
  void ApplyPosition();
  void ShowWindowNow(int command);

  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  TColor FColor = clBtnFace;
  TFormFont FFont;
  int FClientWidthSet = -1;  // client size asked for before the frame is known
  int FClientHeightSet = -1;
  bool FApplyingClientSize = false;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FAppearing = false;  // inside Show: the window is shown once, after OnShow
  std::vector<TComponent*> FLayout;
  plat::HFONT FFontHandle = nullptr;
};

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Makes the application's window and arranges for DoneApplication at process exit.
  void Initialize();
  // Default: the program file's name without extension.
  std::string Title() const;
  void SetTitle(const std::string& value);
  plat::HWND Handle();  // the application's own hidden top-level window, made on demand
  bool HandleAllocated() const { return FHandle != nullptr; }
  std::string ExeName() const;

  // Makes a form owned by the application; the first one becomes the main form. An exception
  // from its layout destroys it, clears Reference and goes on to the caller.
  template <class T>
  void CreateForm(T*& Reference) {
    static_assert(std::is_base_of_v<TForm, T>);
    T* form = new T(this);
    Reference = form;
    try {
      form->AfterConstruction();
    } catch (...) {
      Reference = nullptr;
      delete form;
      throw;
    }
    if (!FMainForm) FMainForm = form;
  }
  TForm* MainForm() const { return FMainForm; }
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool value) { FShowMainForm = value; }

  // Shows the main form (when ShowMainForm) and runs the message loop until Terminated.
  void Run();
  void Terminate();  // posts the quit message; the loop ends when it arrives
  bool Terminated() const { return FTerminated; }
  void ProcessMessages();  // handles the messages already queued, then returns
  // Waits for and handles one message; false when the loop must stop (quit, or the queue failed).
  bool HandleMessage();

  // The default exception report: a modal box with the title as caption, the error icon and OK.
  void ShowException(const Exception& E);
  // A modal message box owned by the application's window; the other forms are disabled meanwhile.
  int MessageBox(const std::string& Text, const std::string& Caption, plat::UINT Flags = plat::MB_OK);

  // Forms of the application whose windows are shown (for disabling them under a modal window).
  std::vector<TForm*> ShownForms() const;

 private:
  friend class TForm;
  static plat::LRESULT PLAT_WINAPI AppWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam,
                                              plat::LPARAM lParam) noexcept;
  plat::HWND FHandle = nullptr;
  std::string FTitle;
  bool FTitleSet = false;
  TForm* FMainForm = nullptr;
  bool FShowMainForm = true;
  bool FTerminated = false;
};

// Disables the application's shown forms but one while a modal window is up, and gives the
// activation back to the window that had it when the modal window is gone.
class TModalScope {
 public:
  explicit TModalScope(TForm* except = nullptr);
  ~TModalScope();
  TModalScope(const TModalScope&) = delete;
  TModalScope& operator=(const TModalScope&) = delete;

 private:
  std::vector<plat::HWND> FDisabled;
  plat::HWND FActive = nullptr;
};

extern TApplication* Application;

// Destroys the application object and with it its forms. Runs at exit once Initialize was
// called; the entry point may call it earlier.
void DoneApplication();
