/*
 * Holds the two language tables and the pointer that selects one of them for the whole program.
 * ChooseLanguage sets the pointer from the system's ANSI code page and passes the table's Library
 * part to the class library; Texts then hands out the selected table to the callers. The choice
 * has to come before the first window, because captions are taken from the table while the layout
 * is built and a later choice would not alter them.
 */
#include "shell/Texts.h"

#include "platform/Nls.h"

// Designated initialisers must keep the order in which TTexts declares its fields, and a field
// left out would be a null pointer. Where a text has two %s, their order is that of the caller's
// values: FirstStart takes the boot file, then the backup.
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
    .ConfirmCaption = "再起動",
    .Confirm = "%sを起動します。よろしいですか。",
    .Undone = "%s を元に戻しました。",
    .ValuesPutBack = "%s は変更後に編集されていたため、timeout と default だけを元に戻しました。",
    .DefaultPutBack = "%s は変更後に編集されていたため、default だけを元に戻しました。",
    .TimeoutPutBack = "%s は変更後に編集されていたため、timeout だけを元に戻しました。",
    .LeftAsItIs = "%s は変更後に書き換えられていたため、そのままにしました。",
    .UnparsedPutBack = "%s は、変更の記録 %s を読めなかったため、以前の版と同じ方法で元に戻しました。",
    .UnparsedLeft = "%s は、変更の記録 %s を読めなかったため、そのままにしました。",
    .AlreadyRunning = "%s は既に常駐しています。",
    .NextStartTip = "次回起動: %s",
    .Library =
        {
            .FontName = "ＭＳ Ｐゴシック",
            .FontCharset = 128,  // SHIFTJIS_CHARSET
            .ErrorCaption = "エラー",
            .WriteError = "%s に書き込めません",
            .TrayError = "タスクトレイにアイコンを登録できません。",
            .VerInfoOwnerError = "TVerInfoのOwnerはTFormの派生クラスに限られます。",
            .BackupFailed = "バックアップファイル(%s)の作成に失敗しました。",
            .ValueNotRead = "%s:%sの値の取得に失敗しました",
            .Registered = "スタートアップに登録しました。",
            .AlreadyRegistered = "すでにスタートアップに登録されています。",
            .DownloadFailed = "表示に失敗しました！\n指定した、URLを確認してください。",
        },
};

// The placeholders must match the Japanese table's in number and order, since callers pass the
// same values whichever table is chosen.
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
    .ConfirmCaption = "Restart",
    .Confirm = "Restart into %s?",
    .Undone = "%s has been restored.",
    .ValuesPutBack = "%s had been edited since the change: only timeout and default were put back.",
    .DefaultPutBack = "%s had been edited since the change: only default was put back.",
    .TimeoutPutBack = "%s had been edited since the change: only timeout was put back.",
    .LeftAsItIs = "%s had been changed again since the change: it was left as it is.",
    .UnparsedPutBack = "%s was put back as earlier versions did: its change record %s could not be read.",
    .UnparsedLeft = "%s was left as it is: its change record %s could not be read.",
    .AlreadyRunning = "%s is already running.",
    .NextStartTip = "Next start: %s",
    .Library =
        {
            .FontName = "MS Sans Serif",
            .FontCharset = 1,  // DEFAULT_CHARSET
            .ErrorCaption = "Error",
            .WriteError = "Cannot write to %s",
            .TrayError = "Cannot add the icon to the notification area.",
            .VerInfoOwnerError = "The owner of a TVerInfo must be a TForm.",
            .BackupFailed = "Could not create the backup file (%s).",
            .ValueNotRead = "Could not read the value of %s:%s",
            .Registered = "Added to the Startup folder.",
            .AlreadyRegistered = "Already in the Startup folder.",
            .DownloadFailed = "Could not open the page.\nPlease check the address.",
        },
};

namespace {
// Starts at a real table, so Texts works even before ChooseLanguage has run and never meets a null
// pointer.
const TTexts* chosen = &JapaneseTexts;
}  // namespace

// Code page 932 selects Japanese; 1252, for example, selects English. The tables live as long as
// the program, so the Library part passed down stays valid.
void ChooseLanguage() {
  chosen = plat::GetACP() == 932 ? &JapaneseTexts : &EnglishTexts;
  SetLibraryTexts(chosen->Library);
}

const TTexts& Texts() { return *chosen; }
