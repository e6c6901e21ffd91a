// Turns the boot file's operating systems into buttons and menu items.
#include "classlib/IniFiles.h"
#include "classlib/SysUtils.h"
#include "shell/Main.h"

// Each key's position in FEntryKeys becomes the Tag of its button and menu item, and ButtonClick
// uses that Tag to look the key up again, so the list must keep its order afterwards.
void TMainForm::FillEntryList() {
  FEntryKeys = new TStringList();
  TIniFile bootIni(BootIniPath);
  bootIni.ReadSection(OperatingSystemsSection, FEntryKeys);

  for (int i = 0; i < FEntryKeys->Count(); ++i) {
    const std::string& key = (*FEntryKeys)[i];
    const std::string value = bootIni.ReadString(OperatingSystemsSection, key, "ERROR");
    if (value == "ERROR") throw Exception(OperatingSystemsSection + ":" + key + "の値の取得に失敗しました");
    const std::string name = DisplayName(value);

    // Button names count from 1: entry 0 needs Button1. An entry without a matching button raises.
    auto* button = dynamic_cast<TButton*>(FindComponent("Button" + IntToStr(i + 1)));
    if (!button) RaiseLocated();
    button->SetCaption(name);
    button->SetEnabled(true);
    button->Tag = i;

    auto* item = new TMenuItem(this);
    item->Caption = "再起動:" + name;
    item->Tag = i;
    item->OnClick = MethodOf(this, &TMainForm::ButtonClick);
    // Break2's index is looked up anew each time, since every insert moves it down; items so stay
    // in file order.
    IconRBPopup->Items()->Insert(IconRBPopup->Items()->IndexOf(Break2), item);
  }

  miReboot->Visible = false;
}
