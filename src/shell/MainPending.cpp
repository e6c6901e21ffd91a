// Commands whose work lives in units that are not wired in yet.
#include "shell/Main.h"

void TMainForm::N2Click(TObject*) {}
void TMainForm::Bootini1Click(TObject*) {}
void TMainForm::N3Click(TObject*) {}
