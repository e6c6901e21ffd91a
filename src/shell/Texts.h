#pragma once
// Every text the program shows, one table per language: Japanese on a system whose ANSI code page
// is 932, English on any other. Formats take their values through Format's %s.
#include <cstdint>

#include "boot/BootFile.h"

struct TTexts {
  // The icon's menu
  const char* StartupItem;
  const char* EditBootIniItem;
  const char* RestartItem;
  const char* EntryItem;  // %s: an entry's display name
  const char* UndoItem;
  const char* DownloadItem;
  const char* AboutItem;  // also the About box's caption
  const char* ExitItem;
  // Messages
  const char* FirstStart;    // %s: the boot file, %s: the master backup
  const char* BackupFailed;  // %s: the file that could not be made
  const char* ValueNotRead;  // %s: section, %s: key
  const char* ConfirmCaption;
  const char* Confirm;     // %s: an entry's display name
  const char* WriteError;  // %s: the boot file
  const char* Registered;
  const char* AlreadyRegistered;
  const char* DownloadFailed;
  const char* TrayError;
  const char* Undone;          // %s: the boot file
  const char* ValuesPutBack;   // %s: the boot file, edited since the change: only timeout and default went back
  const char* LeftAsItIs;      // %s: the boot file, changed again since the change: nothing left to undo
  const char* AlreadyRunning;  // %s: the application's title
  const char* NextStartTip;    // %s: the display name of the entry the next start boots
  // Captions of the message dialogs
  const char* WarningCaption;
  const char* ErrorCaption;
  const char* InformationCaption;
  const char* ConfirmationCaption;
  // The forms' font and its character set
  const char* FontName;
  std::uint8_t FontCharset;
};

extern const TTexts JapaneseTexts;
extern const TTexts EnglishTexts;

// Decides the language from the system's ANSI code page, once when the program starts, and hands
// the texts and the forms' font that the lower layers show to them.
void ChooseLanguage();
const TTexts& Texts();

// The boot file's failure messages in the program's language.
TBootMessages BootMessages();
