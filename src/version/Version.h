#pragma once
// The About box: the program's picture, its name, the version line read from the program's own
// version resource each time the box is shown, and the maker's line, closed with OK.
#include "classlib/ExtCtrls.h"
#include "classlib/StdCtrls.h"
#include "version/AVerInfo.h"

class TAboutBox : public TForm {
 public:
  explicit TAboutBox(TComponent* AOwner);

  TPanel* e = nullptr;
  TImage* ProgramIcon = nullptr;
  TLabel* ProductName = nullptr;
  TLabel* Version = nullptr;
  TLabel* Copyright = nullptr;
  TButton* OKButton = nullptr;
  TAVerInfo* AVerInfo1 = nullptr;
  TLabel* Label2 = nullptr;

  void FormShow(TObject* Sender);

 protected:
  void ReadLayout() override;
};

// The program's picture: 32 x 32 pixels of 16 colours.
const TPicture& ProgramPicture();

extern TAboutBox* AboutBox;
