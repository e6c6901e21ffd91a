/*
 * Answers the code page and system metric queries from one settable state, so that a test can play
 * a machine with another ANSI code page. The setters change that state, GetACP and
 * GetSystemMetrics read it, and GetCPInfo joins it to fixed lead-byte ranges. A reset callback
 * registered at static initialization puts the defaults back.
 */
#include <string>

#include "platform/Kernel.h"
#include "platform/Nls.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeNls.h"

namespace {

struct NlsState {
  plat::UINT codePage = 932;
  bool dbcsEnabled = true;
  bool leadBytesDeclared = true;
};

NlsState& S() {
  static NlsState state;
  return state;
}

const bool registered = (fake::RegisterReset([] { S() = NlsState{}; }), true);

}  // namespace

namespace fake {
void SetAnsiCodePage(plat::UINT codePage) { S().codePage = codePage; }
void SetDbcsEnabled(bool enabled) { S().dbcsEnabled = enabled; }
void SetLeadBytesDeclared(bool declared) { S().leadBytesDeclared = declared; }
plat::UINT AnsiCodePage() { return S().codePage; }
}  // namespace fake

namespace plat {

UINT GetACP() {
  fake::Record("GetACP()");
  return S().codePage;
}

BOOL GetCPInfo(UINT codePage, CPINFO* info) {
  fake::Record("GetCPInfo(" + std::to_string(codePage) + ")");
  if (fake::ShouldFail("GetCPInfo")) return FALSE;
  if (!info) return fake::SetLastErrorCode(ERROR_INVALID_PARAMETER), FALSE;
  *info = CPINFO{1, {'?', 0}, {}};
  // With the lead bytes undeclared, a double-byte page still reports two bytes per character but
  // an empty range list.
  const bool declared = S().leadBytesDeclared;
  switch (codePage) {
    case 932:
      *info = declared ? CPINFO{2, {0x3F, 0}, {0x81, 0x9F, 0xE0, 0xFC}} : CPINFO{2, {0x3F, 0}, {}};
      return TRUE;
    case 936:
    case 949:
    case 950:
      *info = declared ? CPINFO{2, {0x3F, 0}, {0x81, 0xFE}} : CPINFO{2, {0x3F, 0}, {}};
      return TRUE;
    case 437:
    case 850:
      return TRUE;
    default:
      // Pages 1250 to 1258 keep the single-byte answer already written to *info; an unknown page
      // fails with that same answer left in it.
      if (codePage >= 1250 && codePage <= 1258) return TRUE;
      fake::SetLastErrorCode(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

int GetSystemMetrics(int index) {
  fake::Record("GetSystemMetrics(" + std::to_string(index) + ")");
  if (index == SM_DBCSENABLED) return S().dbcsEnabled ? 1 : 0;
  if (index == 0 || index == 1) return index == 0 ? 800 : 600;  // SM_CXSCREEN, SM_CYSCREEN
  return 0;
}

}  // namespace plat
