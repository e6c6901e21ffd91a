#pragma once
// Every text the program shows, in one place. Formats take their values through Format's %s.
#include "boot/BootFile.h"

struct TTexts {
  const char* EntryItem;     // %s: an entry's display name
  const char* FirstStart;    // %s: the boot file, %s: the master backup
  const char* BackupFailed;  // %s: the file that could not be made
  const char* ValueNotRead;  // %s: section, %s: key
  const char* ConfirmCaption;
  const char* Confirm;  // %s: an entry's display name
  const char* UndoItem;
  const char* Undone;       // %s: the boot file
  const char* NextStartTip; // %s: the display name of the entry the next start boots
};

const TTexts& Texts();

// The boot file's failure messages in the program's language.
TBootMessages BootMessages();
