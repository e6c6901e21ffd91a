#include "shell/Texts.h"

#include "classlib/SysUtils.h"

namespace {

const TTexts kJapanese = {
    .EntryItem = "再起動:%s",
    .FirstStart = "初回起動ですので、現在の %s を %s にバックアップしました。",
    .BackupFailed = "バックアップファイル(%s)の作成に失敗しました。",
    .ValueNotRead = "%s:%sの値の取得に失敗しました",
    .ConfirmCaption = "再起動",
    .Confirm = "%sを起動します。よろしいですか。",
    .UndoItem = "変更を元に戻す",
    .Undone = "%s を元に戻しました。",
    .NextStartTip = "次回起動: %s",
};

}  // namespace

const TTexts& Texts() { return kJapanese; }

TBootMessages BootMessages() {
  return {
      .BackupFailed = [](const std::string& fileName) { return Format(Texts().BackupFailed, fileName); },
      .ValueNotRead = [](const std::string& section, const std::string& key) {
        return Format(Texts().ValueNotRead, section, key);
      },
  };
}
