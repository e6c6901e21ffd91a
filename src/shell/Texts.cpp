#include "shell/Texts.h"

#include "classlib/Dialogs.h"
#include "classlib/Forms.h"
#include "classlib/IniFiles.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"
#include "shellint/ShellOpen.h"
#include "shellint/StartupShortcut.h"
#include "tray/TrayIcon.h"

const TTexts JapaneseTexts = {
    .StartupItem = "スタートアップに登録",
    .EditBootIniItem = "Boot.ini の編集",
    .RestartItem = "再起動",
    .EntryItem = "再起動:%s",
    .UndoItem = "変更を元に戻す",
    .DownloadItem = "最新版ダウンロード",
    .AboutItem = "バージョン情報",
    .ExitItem = "常駐終了",
    .FirstStart = "初回起動ですので、現在の %s を %s にバックアップしました。",
    .BackupFailed = "バックアップファイル(%s)の作成に失敗しました。",
    .ValueNotRead = "%s:%sの値の取得に失敗しました",
    .ConfirmCaption = "再起動",
    .Confirm = "%sを起動します。よろしいですか。",
    .WriteError = "%s に書き込めません",
    .Registered = "スタートアップに登録しました。",
    .AlreadyRegistered = "すでにスタートアップに登録されています。",
    .DownloadFailed = "表示に失敗しました！\n指定した、URLを確認してください。",
    .TrayError = "タスクトレイにアイコンを登録できません。",
    .Undone = "%s を元に戻しました。",
    .ValuesPutBack = "%s は変更後に編集されていたため、timeout と default だけを元に戻しました。",
    .LeftAsItIs = "%s は変更後に書き換えられていたため、そのままにしました。",
    .AlreadyRunning = "%s は既に常駐しています。",
    .NextStartTip = "次回起動: %s",
    .WarningCaption = "警告",
    .ErrorCaption = "エラー",
    .InformationCaption = "情報",
    .ConfirmationCaption = "確認",
    .FontName = "ＭＳ Ｐゴシック",
    .FontCharset = 128,  // SHIFTJIS_CHARSET
};

const TTexts EnglishTexts = {
    .StartupItem = "Add to Startup",
    .EditBootIniItem = "Edit Boot.ini",
    .RestartItem = "Restart",
    .EntryItem = "Restart: %s",
    .UndoItem = "Undo boot change",
    .DownloadItem = "Download latest version",
    .AboutItem = "About",
    .ExitItem = "Exit",
    .FirstStart = "First start: %s has been backed up to %s.",
    .BackupFailed = "Could not create the backup file (%s).",
    .ValueNotRead = "Could not read the value of %s:%s",
    .ConfirmCaption = "Restart",
    .Confirm = "Restart into %s?",
    .WriteError = "Cannot write to %s",
    .Registered = "Added to the Startup folder.",
    .AlreadyRegistered = "Already in the Startup folder.",
    .DownloadFailed = "Could not open the page.\nPlease check the address.",
    .TrayError = "Cannot add the icon to the notification area.",
    .Undone = "%s has been restored.",
    .ValuesPutBack = "%s had been edited since the change: only timeout and default were put back.",
    .LeftAsItIs = "%s had been changed again since the change: it was left as it is.",
    .AlreadyRunning = "%s is already running.",
    .NextStartTip = "Next start: %s",
    .WarningCaption = "Warning",
    .ErrorCaption = "Error",
    .InformationCaption = "Information",
    .ConfirmationCaption = "Confirm",
    .FontName = "MS Sans Serif",
    .FontCharset = 1,  // DEFAULT_CHARSET
};

namespace {
const TTexts* chosen = &JapaneseTexts;
}  // namespace

void ChooseLanguage() {
  chosen = plat::GetACP() == 932 ? &JapaneseTexts : &EnglishTexts;
  SIniFileWriteError = chosen->WriteError;
  SMsgDlgWarning = chosen->WarningCaption;
  SMsgDlgError = chosen->ErrorCaption;
  SMsgDlgInformation = chosen->InformationCaption;
  SMsgDlgConfirm = chosen->ConfirmationCaption;
  STrayIconError = chosen->TrayError;
  SStartupRegistered = chosen->Registered;
  SStartupAlreadyRegistered = chosen->AlreadyRegistered;
  SDownloadPageFailed = chosen->DownloadFailed;
  SUIFontName = chosen->FontName;
  SUIFontCharset = chosen->FontCharset;
}

const TTexts& Texts() { return *chosen; }

TBootMessages BootMessages() {
  return {
      .BackupFailed = [](const std::string& fileName) { return Format(Texts().BackupFailed, fileName); },
      .ValueNotRead = [](const std::string& section, const std::string& key) {
        return Format(Texts().ValueNotRead, section, key);
      },
  };
}
