#pragma once
// The texts that the layers under an application show: the class library's own, the components'
// and the application's lower layers'. They have no language of their own: the application owns
// one table per language and hands the one it chose down once, at start, before it makes a form.
#include <cstdint>

struct TLibraryTexts {
  // The class library: the forms' font, the error box's caption, the profile file's refused write.
  const char* FontName;
  std::uint8_t FontCharset;
  const char* ErrorCaption;
  const char* WriteError;  // %s: the file
  // The components
  const char* TrayError;
  const char* VerInfoOwnerError;
  // The boot file
  const char* BackupFailed;  // %s: the file that could not be made
  const char* ValueNotRead;  // %s: section, %s: key
  // The shell commands
  const char* Registered;
  const char* AlreadyRegistered;
  const char* DownloadFailed;
};

// The table stays the caller's: it must live until the last text is shown.
void SetLibraryTexts(const TLibraryTexts& texts);
// Raises an Exception until a table was handed down: no layer below has a text to fall back on.
const TLibraryTexts& LibraryTexts();
