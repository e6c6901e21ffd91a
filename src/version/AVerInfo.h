#pragma once
// A non-visual component that reads the four parts of a module's file version from its version
// resource and can show them at the end of its owner form's caption.
#include <string>

#include "classlib/Component.h"
#include "platform/Types.h"

// Fixed to int, so that any int converts to it and reaches GetVersion's check of a wrong type.
enum VersionType : int { vtMajor, vtMinor, vtRelease, vtBuild };

class TAVerInfo : public TComponent {
 public:
  static constexpr bool DefaultShowVer = false;

  explicit TAVerInfo(TComponent* AOwner);
  ~TAVerInfo() override;

  int GetMajor();
  int GetMinor();
  int GetRelease();
  int GetBuild();
  // Reads the whole version information of the module's file afresh on every call.
  int GetVersion(VersionType type);

  bool ShowVer() const { return FShowVer; }
  void SetShowVer(bool value);
  // A layout writes ShowVer only when it differs from its default.
  bool ShowVerStored() const { return FShowVer != DefaultShowVer; }
  void SetHModule(plat::HMODULE handle);
  void UpdateCaption();

 private:
  std::string ModuleFileName() const;

  bool FShowVer = DefaultShowVer;
  std::string FBaseCaption;
  plat::HMODULE FHModule = nullptr;
  // Kept apart from FBaseCaption: an owner form's caption may itself be empty.
  bool FBaseCaptionSaved = false;
};
