// Runs one of the two shell open commands against the real shell:
//   e2e_open_probe.exe boot   the boot file with its default action
//   e2e_open_probe.exe url    the download page (its address is printed first)
// Prints "done" when the command returned, or "error MESSAGE" for an error it raised.
#include <cstdio>
#include <string>

#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "shell/Texts.h"
#include "shellint/ShellOpen.h"

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  ChooseLanguage();  // the error dialog's texts, as the program hands them down
  Application->Initialize();
  try {
    if (command == "boot") {
      OpenBootFile(nullptr);
    } else if (command == "url") {
      std::printf("url %s\n", DownloadUrl.c_str());
      std::fflush(stdout);
      OpenDownloadPage(Application->Handle());
    } else {
      std::printf("usage: e2e_open_probe.exe boot|url\n");
      return 2;
    }
  } catch (const Exception& e) {
    std::printf("error %s\n", e.Message().c_str());
    return 1;
  }
  std::printf("done\n");
  return 0;
}
