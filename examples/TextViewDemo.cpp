// A form filled by a text view that shows the file named on the command line, its long lines
// folded to the window's width. Arrow and page keys and the scroll bars move the view.
#include <exception>

#include "classlib/Forms.h"
#include "platform/Platform.h"
#include "textview/TextView.h"

class TViewerForm : public TForm {
 public:
  explicit TViewerForm(TComponent* AOwner) : TForm(AOwner) {}
  TTextView* TextView1 = nullptr;

  void FitView() {
    if (TextView1) TextView1->SetBounds(0, 0, ClientWidth(), ClientHeight());
  }

 protected:
  void ReadLayout() override {
    SetCaption("TextView");
    SetBorderStyle(bsSizeable);
    SetClientWidth(560);
    SetClientHeight(360);
    TextView1 = CreateComponent<TTextView>("TextView1", this);
    TextView1->SetScrollBar(ssBoth);
    TextView1->Font().SetName("ＭＳ ゴシック");
    TextView1->Font().SetCharset(plat::SHIFTJIS_CHARSET);
    TextView1->Font().SetSize(10);
    FitView();
    BindMessage(plat::WM_SIZE, [this](TMessage& Message) {
      FitView();
      DefaultHandler(Message);
    });
  }
};

int main(int argc, char** argv) {
  try {
    Application->Initialize();
    Application->SetTitle("TextView");
    TViewerForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    form->FitView();
    if (argc > 1) {
      try {
        form->TextView1->LoadFromFile(argv[1]);
      } catch (...) {
        HandleException();  // a file too large for memory too; the view stays open
      }
    }
    form->TextView1->SetFocus();
    Application->Run();
  } catch (...) {
    HandleException();
    return 1;
  }
  return 0;
}
