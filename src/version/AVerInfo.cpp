#include "version/AVerInfo.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "classlib/Forms.h"
#include "classlib/LibraryTexts.h"
#include "classlib/SysUtils.h"
#include "platform/Kernel.h"
#include "platform/Version.h"

#if defined(_WIN32)
#include <assert.h>
#else
#include <cstdio>
#endif

namespace {

// Reported by the C runtime's own assertion handler, which ends the program; unlike assert(),
// it is active in every build.
[[noreturn]] void AssertionFailed(const char* expression, const char* file, unsigned line) {
#if defined(_WIN32)
  _assert(expression, file, line);
#else
  std::fprintf(stderr, "%s:%u: Assertion `%s' failed.\n", file, line, expression);
  std::fflush(stderr);
#endif
  std::abort();
}

[[noreturn]] void RaiseVer(const char* what) { throw Exception(std::string("FAILED(VER) '") + what + "'"); }

}  // namespace

TAVerInfo::TAVerInfo(TComponent* AOwner) : TComponent(AOwner) {}

TAVerInfo::~TAVerInfo() = default;

int TAVerInfo::GetMajor() { return GetVersion(vtMajor); }
int TAVerInfo::GetMinor() { return GetVersion(vtMinor); }
int TAVerInfo::GetRelease() { return GetVersion(vtRelease); }
int TAVerInfo::GetBuild() { return GetVersion(vtBuild); }

std::string TAVerInfo::ModuleFileName() const {
  if (!FHModule) return Application->ExeName();
  char namebuf[plat::MAX_PATH] = {};
  // A handle that names no loaded module breaks the caller's promise. A full buffer is a name cut
  // short, which Windows XP leaves without its terminating zero: no name of a file either.
  const plat::DWORD length = plat::GetModuleFileNameA(FHModule, namebuf, plat::MAX_PATH);
  if (length == 0 || length >= plat::MAX_PATH)
    AssertionFailed("GetModuleFileName(FHModule,namebuf,MAX_PATH)", __FILE__, __LINE__);
  return std::string(namebuf, length);
}

int TAVerInfo::GetVersion(VersionType type) {
  const std::string file = ModuleFileName();
  plat::DWORD handle = 0;
  const plat::DWORD size = plat::GetFileVersionInfoSizeA(file.c_str(), &handle);
  if (size == 0) RaiseVer("GetFileVersionInfoSize");
  std::unique_ptr<char[]> block(new (std::nothrow) char[size]);
  if (!block) throw EOutOfMemory("Out of memory");
  if (!plat::GetFileVersionInfoA(file.c_str(), 0, size, block.get())) RaiseVer("GetFileVersionInfo");
  plat::LPVOID value = nullptr;
  plat::UINT length = 0;
  // A root without a whole fixed block would be read past its end: treat it as no answer.
  if (!plat::VerQueryValueA(block.get(), "\\", &value, &length) || length < sizeof(plat::VS_FIXEDFILEINFO))
    RaiseVer("VerQueryValue");
  const auto* fixed = static_cast<const plat::VS_FIXEDFILEINFO*>(value);
  switch (type) {
    case vtMajor:
      return static_cast<int>(fixed->dwFileVersionMS >> 16);
    case vtMinor:
      return static_cast<int>(fixed->dwFileVersionMS & 0xFFFF);
    case vtRelease:
      return static_cast<int>(fixed->dwFileVersionLS >> 16);
    case vtBuild:
      return static_cast<int>(fixed->dwFileVersionLS & 0xFFFF);
  }
  RaiseVer("wrong VersionType");
}

void TAVerInfo::SetShowVer(bool value) {
  if (value == FShowVer) return;
  FShowVer = value;
  UpdateCaption();
}

void TAVerInfo::SetHModule(plat::HMODULE handle) {
  FHModule = handle;
  UpdateCaption();
}

void TAVerInfo::UpdateCaption() {
  if (InState(csDesigning)) return;
  auto* form = dynamic_cast<TForm*>(Owner());
  if (!form) throw Exception(LibraryTexts().VerInfoOwnerError);
  if (!FShowVer) {
    // Nothing saved yet means the caption was never touched: leave it as it is.
    if (FBaseCaptionSaved) form->SetCaption(FBaseCaption);
    return;
  }
  if (!FBaseCaptionSaved) {
    FBaseCaption = form->Caption();
    FBaseCaptionSaved = true;
  }
  form->SetCaption(FBaseCaption + Format(" - %d.%d.%d.%d", GetMajor(), GetMinor(), GetRelease(), GetBuild()));
}
