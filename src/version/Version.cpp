/*
 * Builds the About box in code rather than from a form file. ReadLayout sets up the form, creates
 * its controls and hooks FormShow to the form's OnShow, so the controls must exist before the box
 * is shown. FormShow then asks the TAVerInfo component for the four version parts and writes them
 * over the placeholder text in the version label.
 */
#include "version/Version.h"

#include "classlib/SysUtils.h"

TAboutBox* AboutBox = nullptr;

// The picture is built on the first call and kept until the program ends, so the reference stays
// valid for callers. One character is one pixel, a hexadecimal digit naming one of the 16 palette
// colours; an edit must keep 32 rows of 32 characters.
const TPicture& ProgramPicture() {
  // A monitor whose screen shows the restart arrow.
  static const TPicture picture = TPicture::FromRows(VgaPalette, {
      "77777777777777777777777777777777",
      "77777777777777777777777777777777",
      "77FFFFFFFFFFFFFFFFFFFFFFFFFFF777",
      "77F77777777777777777777777778077",
      "77F77777777777777777777777778077",
      "77F77788888888888888888887778077",
      "77F7778000000000000000000F778077",
      "77F7778044444444444F44444F778077",
      "77F77780444444EEEEEFF4444F778077",
      "77F7778044444EEEEEEFFF444F778077",
      "77F777804444EE44444FF4444F778077",
      "77F77780444EE444444F44444F778077",
      "77F77780444EE444444444444F778077",
      "77F77780444EE4444444EE444F778077",
      "77F77780444EE4444444EE444F778077",
      "77F777804444EE44444EE4444F778077",
      "77F7778044444EEEEEEE44444F778077",
      "77F77780444444EEEEE444444F778077",
      "77F7778044444444444444444F778077",
      "77F7777FFFFFFFFFFFFFFFFFFF778077",
      "77F77777777777777777777AA7778077",
      "77F77777777777777777777777778077",
      "77F88888888888888888888888888077",
      "77700000000000000000000000000077",
      "777777777777F8888880777777777777",
      "777777777777F8888880777777777777",
      "77777777FFFFFFFFFFFFFFFF07777777",
      "77777777F77777777777777707777777",
      "77777777F88888888888888807777777",
      "77777777000000000000000007777777",
      "77777777777777777777777777777777",
      "77777777777777777777777777777777",
  });
  return picture;
}

TAboutBox::TAboutBox(TComponent* AOwner) : TForm(AOwner) {}

void TAboutBox::ReadLayout() {
  // Passing the present width and height back changes only the position; the size follows from the
  // client width and height below.
  SetBounds(401, 237, Width(), Height());
  SetBorderStyle(bsDialog);
  SetCaption("バージョン情報");
  SetClientWidth(298);
  SetClientHeight(213);
  SetColor(clBtnFace);
  SetLanguageFont(Font());
  Font().Color = clWindowText;
  Font().Height = -12;
  SetPosition(poScreenCenter);
  OnShow = MethodOf(this, &TAboutBox::FormShow);

  e = CreateComponent<TPanel>("e", this);
  e->SetBounds(8, 8, 281, 161);
  e->SetBevelInner(bvRaised);
  e->SetBevelOuter(bvLowered);
  e->SetTabOrder(0);

  ProgramIcon = CreateComponent<TImage>("ProgramIcon", e);
  ProgramIcon->SetBounds(8, 8, 65, 57);
  ProgramIcon->SetPicture(ProgramPicture());
  ProgramIcon->SetStretch(true);

  ProductName = CreateComponent<TLabel>("ProductName", e);
  ProductName->SetBounds(88, 16, 120, 12);
  ProductName->SetCaption("(Re)Tarnwick 2000");

  Version = CreateComponent<TLabel>("Version", e);
  Version->SetBounds(88, 40, 39, 12);
  Version->SetCaption("Version");

  Copyright = CreateComponent<TLabel>("Copyright", e);
  Copyright->SetBounds(8, 80, 49, 12);
  Copyright->SetCaption("Copyright");

  Label2 = CreateComponent<TLabel>("Label2", e);
  Label2->SetBounds(88, 80, 85, 12);
  Label2->SetCaption("Orvelle");

  OKButton = CreateComponent<TButton>("OKButton", this);
  // Centred in the client width: (298 - 75) / 2 is 111 when rounded down.
  OKButton->SetBounds(111, 180, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  // The modal result closes a modally shown box, so the button needs no click handler.
  OKButton->SetModalResult(mrOk);
  OKButton->SetTabOrder(1);

  // No module handle is set, so it reads the version of the program's own file, and ShowVer stays
  // off, which leaves the form's caption alone.
  AVerInfo1 = CreateComponent<TAVerInfo>("AVerInfo1");
}

void TAboutBox::FormShow(TObject*) {
  // One read each, in this order: every read goes to the resource again.
  int major = AVerInfo1->GetMajor();
  int minor = AVerInfo1->GetMinor();
  int release = AVerInfo1->GetRelease();
  int build = AVerInfo1->GetBuild();
  Version->SetCaption("Version " + IntToStr(major) + "." + IntToStr(minor) + " Rel:" + IntToStr(release) +
                      " Build:" + IntToStr(build));
}
