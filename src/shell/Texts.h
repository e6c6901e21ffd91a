#pragma once
// Every text the program shows, one table per language: Japanese on a system whose ANSI code page
// is 932, English on any other. Formats take their values through Format's %s. The texts that the
// layers below show are the table's Library part, handed down to them when the language is chosen.
#include "classlib/LibraryTexts.h"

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
  const char* FirstStart;  // %s: the boot file, %s: the master backup
  const char* ConfirmCaption;
  const char* Confirm;       // %s: an entry's display name
  const char* Undone;          // %s: the boot file
  const char* ValuesPutBack;   // %s: the boot file, edited since the change: only timeout and default went back
  const char* DefaultPutBack;  // %s: the boot file, edited since the change: only default went back
  const char* TimeoutPutBack;  // %s: the boot file, edited since the change: only timeout went back
  const char* LeftAsItIs;      // %s: the boot file, changed again since the change: nothing left to undo
  // %s: the boot file, %s: the change record, which could not be parsed: the restore copy was
  // judged by the earlier versions' rule and went back / nothing was written
  const char* UnparsedPutBack;
  const char* UnparsedLeft;
  const char* AlreadyRunning;  // %s: the application's title
  const char* NextStartTip;  // %s: the display name of the entry the next start boots
  // What the class library, the components, the boot file and the shell commands show
  TLibraryTexts Library;
};

extern const TTexts JapaneseTexts;
extern const TTexts EnglishTexts;

// Decides the language from the system's ANSI code page, once when the program starts, and hands
// the chosen table's Library part down to the layers below.
void ChooseLanguage();
const TTexts& Texts();
