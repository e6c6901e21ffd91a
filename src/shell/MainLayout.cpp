// The main window's stored layout.
#include "shell/Main.h"
#include "shell/MainIcon.h"
#include "shell/Texts.h"

// Builds the window's components and ties their events to this form's handlers. The names given
// here matter later: FillEntryList finds the buttons by name, and the menu code reaches its items
// through the fields set below.
void TMainForm::ReadLayout() {
  SetLeft(374);
  SetTop(273);
  SetBorderStyle(bsDialog);
  SetCaption("Tarnwick2000");
  SetClientHeight(97);
  SetClientWidth(241);
  SetColor(clBtnFace);
  Font().Color = clWindowText;
  Font().Height = -12;
  SetLanguageFont(Font());
  OnCreate = MethodOf(this, &TMainForm::FormCreate);
  OnShow = MethodOf(this, &TMainForm::FormShow);
  OnClose = MethodOf(this, &TMainForm::FormClose);

  // The buttons overlap by one pixel: 25 high at a pitch of 24.
  TButton** buttons[] = {&Button1, &Button2, &Button3, &Button4};
  // The fourth button spans 72 to 97, exactly the client height. Tag -1 marks a button with no
  // entry, which ButtonClick refuses; FillEntryList replaces caption, state and Tag for each entry
  // it reads.
  for (int i = 0; i < 4; ++i) {
    TButton* button = CreateComponent<TButton>("Button" + std::to_string(i + 1), this);
    button->SetBounds(0, 24 * i, 241, 25);
    button->SetTabOrder(i);
    button->SetCaption("Not In Use");
    button->SetEnabled(false);
    button->Tag = -1;
    button->OnClick = MethodOf(this, &TMainForm::ButtonClick);
    *buttons[i] = button;
  }

  TrayIcon1 = CreateComponent<TTrayIcon>("TrayIcon1");
  LoadMainIcon(TrayIcon1->Icon());
  TrayIcon1->SetTipHelp(DefaultTip);
  TrayIcon1->SetVisible(true);

  IconRBPopup = CreateComponent<TPopupMenu>("IconRBPopup");
  struct ItemLayout {
    TMenuItem** field;
    const char* name;
    const char* caption;
    void (TMainForm::*onClick)(TObject*);
  };
  // Array order is menu order. Break2 is also an anchor: entry items, and the undo item whenever
  // its state is refreshed, are inserted just before it.
  const ItemLayout items[] = {
      {&N2, "N2", Texts().StartupItem, &TMainForm::N2Click},
      {&Bootini1, "Bootini1", Texts().EditBootIniItem, &TMainForm::Bootini1Click},
      {&Break1, "Break1", "-", nullptr},
      {&miReboot, "miReboot", Texts().RestartItem, &TMainForm::miRebootClick},
      {&miUndoChange, "miUndoChange", Texts().UndoItem, &TMainForm::miUndoChangeClick},
      {&Break2, "Break2", "-", nullptr},
      {&N3, "N3", Texts().DownloadItem, &TMainForm::N3Click},
      {&About1, "About1", Texts().AboutItem, &TMainForm::About1Click},
      {&N1, "N1", Texts().ExitItem, &TMainForm::N1Click},
  };
  for (const ItemLayout& layout : items) {
    TMenuItem* item = CreateComponent<TMenuItem>(layout.name);
    item->Caption = layout.caption;
    if (layout.onClick) item->OnClick = MethodOf(this, layout.onClick);
    IconRBPopup->Items()->Add(item);
    *layout.field = item;
  }

  // Hidden until UpdateAndShowPendingChange finds a change written; OnPopup runs that check each
  // time the menu opens.
  miUndoChange->Visible = false;
  IconRBPopup->OnPopup = MethodOf(this, &TMainForm::IconRBPopupPopup);
  TrayIcon1->RBPopupMenu = IconRBPopup;
}
