/*
 * Puts recording proxies between the program and the shell's real link objects. WatchShellLinks
 * answers CoCreateInstance with a LinkProxy around the real object, and asking that for
 * IPersistFile gives a FileProxy tied to the same link. Their methods pass through Enter, which
 * records the call and may hand back an injected error; the state behind S() holds the links, the
 * waiting failures and the counts that the query functions read. WatchShellLinks clears this
 * state, so failures are injected after it. ReadLink goes through plat::real and meets no proxy.
 */
#include "ShellLink.h"

#include <optional>
#include <set>

#include "Real.h"
#include "Seam.h"

// Our declaration of the one conversion the proxy needs beyond the seam's functions.
extern "C" __declspec(dllimport) int PLAT_WINAPI WideCharToMultiByte(unsigned codePage, unsigned long flags,
                                                                     const wchar_t* wide, int wideSize, char* bytes,
                                                                     int size, const char* fallback, int* used);

namespace seam {
namespace {

using namespace plat;

// A failure waiting for its call. `method` is the full recorded name, interface included, and must
// match exactly.
struct Failure {
  std::string method;
  int countdown;
  HRESULT error;
};

struct State {
  // Proxies keep an index into this list rather than a pointer, because adding a link may move the
  // elements.
  std::vector<LinkObject> links;
  std::vector<Failure> failures;
  std::set<ITEMIDLIST*> itemLists;
  int references = 0;
  int comDepth = 0;
};

State& S() {
  static State state;
  return state;
}

std::string Narrow(LPCOLESTR wide) {
  if (!wide) return "null";
  // Zero-filled, and the conversion is told of one byte less, so the text stays terminated even
  // when it fills the space. A null name shows as "null", which sets it apart from an empty one.
  char bytes[4 * MAX_PATH] = {};
  WideCharToMultiByte(CP_ACP, 0, wide, -1, bytes, sizeof bytes - 1, nullptr, nullptr);
  return bytes;
}
std::string Shown(LPCSTR text) { return text ? text : "null"; }

std::string IidName(REFIID iid) {
  if (IsEqualGUID(iid, IID_IPersistFile)) return "IID_IPersistFile";
  if (IsEqualGUID(iid, IID_IShellLinkA)) return "IID_IShellLinkA";
  if (IsEqualGUID(iid, IID_IUnknown)) return "IID_IUnknown";
  return "other";
}

// Records the call; the error it fails with, if a failure is due.
std::optional<HRESULT> Enter(const std::string& method, const std::string& arguments) {
  // Recorded before any failure is looked for, so a refused call shows in Calls() too.
  AddCall(method + "(" + arguments + ")");
  for (auto f = S().failures.begin(); f != S().failures.end(); ++f) {
    if (f->method != method) continue;
    // A countdown of 2 drops to 1 on the first matching call, which goes through, and to 0 on the
    // second, which fails.
    if (--f->countdown > 0) continue;
    // Copied out first, as erasing the entry ends its life. An entry therefore fails one call and
    // is gone.
    const HRESULT error = f->error;
    S().failures.erase(f);
    return error;
  }
  return std::nullopt;
}

// Takes over the reference that the real object's QueryInterface gave, so refs_ starts at 1 with
// no AddRef on the real one. Later AddRef and Release calls are passed on one for one, which keeps
// the real object alive as long as its proxy.
class FileProxy final : public IPersistFile {
 public:
  FileProxy(IPersistFile* real, std::size_t link) : real_(real), link_(link) { ++S().references; }

  HRESULT PLAT_WINAPI QueryInterface(REFIID riid, void** out) override {
    // The comma expression clears *out before returning the error, as COM expects of a failed
    // QueryInterface.
    if (auto failed = Enter("IPersistFile::QueryInterface", IidName(riid))) return *out = nullptr, *failed;
    return real_->QueryInterface(riid, out);  // the link's other interfaces go unwatched
  }
  ULONG PLAT_WINAPI AddRef() override {
    Enter("IPersistFile::AddRef", "");
    ++S().references;
    real_->AddRef();
    return ++refs_;
  }
  ULONG PLAT_WINAPI Release() override {
    Enter("IPersistFile::Release", "");
    --S().references;
    real_->Release();
    // Kept in a local because refs_ is gone once the proxy deletes itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT PLAT_WINAPI GetClassID(CLSID* id) override {
    if (auto failed = Enter("IPersistFile::GetClassID", "")) return *failed;
    return real_->GetClassID(id);
  }
  HRESULT PLAT_WINAPI IsDirty() override {
    if (auto failed = Enter("IPersistFile::IsDirty", "")) return *failed;
    return real_->IsDirty();
  }
  HRESULT PLAT_WINAPI Load(LPCOLESTR name, DWORD mode) override {
    if (auto failed = Enter("IPersistFile::Load", Narrow(name) + ", " + std::to_string(mode))) return *failed;
    return real_->Load(name, mode);
  }
  HRESULT PLAT_WINAPI Save(LPCOLESTR name, BOOL remember) override {
    // Noted before Enter can refuse the call, so savedAs lists failed saves as well.
    S().links[link_].savedAs.push_back(Narrow(name));
    if (auto failed = Enter("IPersistFile::Save", Narrow(name) + ", " + std::to_string(remember))) return *failed;
    return real_->Save(name, remember);
  }
  HRESULT PLAT_WINAPI SaveCompleted(LPCOLESTR name) override {
    if (auto failed = Enter("IPersistFile::SaveCompleted", Narrow(name))) return *failed;
    return real_->SaveCompleted(name);
  }
  HRESULT PLAT_WINAPI GetCurFile(LPOLESTR* name) override {
    if (auto failed = Enter("IPersistFile::GetCurFile", "")) return *failed;
    return real_->GetCurFile(name);
  }

 private:
  IPersistFile* real_;
  std::size_t link_;
  ULONG refs_ = 1;
};

// Stands in for IShellLinkA with the same reference scheme as FileProxy. Getters record no
// arguments, since their outputs are not filled yet; setters go through Set, which also notes what
// the real object accepted.
class LinkProxy final : public IShellLinkA {
 public:
  LinkProxy(IShellLinkA* real, std::size_t link) : real_(real), link_(link) { ++S().references; }

  HRESULT PLAT_WINAPI QueryInterface(REFIID riid, void** out) override {
    if (auto failed = Enter("IShellLinkA::QueryInterface", IidName(riid))) return *out = nullptr, *failed;
    if (IsEqualGUID(riid, IID_IPersistFile)) {
      void* file = nullptr;
      // The reference this yields passes to the new FileProxy, which gets link_ so that its saves
      // land with this link. On failure no proxy is made and no reference is counted.
      const HRESULT hr = real_->QueryInterface(riid, &file);
      *out = SUCCEEDED(hr) ? static_cast<IPersistFile*>(new FileProxy(static_cast<IPersistFile*>(file), link_)) : nullptr;
      return hr;
    }
    if (IsEqualGUID(riid, IID_IShellLinkA) || IsEqualGUID(riid, IID_IUnknown)) {
      // Hands out this proxy, not the real object, or later calls through the pointer would go
      // unrecorded. The counts are raised here directly because calling AddRef would put a second
      // call in the record.
      ++refs_;
      ++S().references;
      real_->AddRef();
      *out = static_cast<IShellLinkA*>(this);
      return S_OK;
    }
    *out = nullptr;
    // Other interfaces are refused without asking the real object, so none of them is handed out
    // past the proxy.
    return E_NOINTERFACE;
  }
  ULONG PLAT_WINAPI AddRef() override {
    Enter("IShellLinkA::AddRef", "");
    ++S().references;
    real_->AddRef();
    return ++refs_;
  }
  ULONG PLAT_WINAPI Release() override {
    Enter("IShellLinkA::Release", "");
    --S().references;
    real_->Release();
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT PLAT_WINAPI GetPath(LPSTR file, int size, WIN32_FIND_DATAA* data, DWORD flags) override {
    if (auto failed = Enter("IShellLinkA::GetPath", "")) return *failed;
    return real_->GetPath(file, size, data, flags);
  }
  HRESULT PLAT_WINAPI GetIDList(ITEMIDLIST** list) override {
    if (auto failed = Enter("IShellLinkA::GetIDList", "")) return *failed;
    return real_->GetIDList(list);
  }
  HRESULT PLAT_WINAPI SetIDList(const ITEMIDLIST* list) override { return Set("SetIDList", "", [&] { return real_->SetIDList(list); }); }
  HRESULT PLAT_WINAPI GetDescription(LPSTR name, int size) override {
    if (auto failed = Enter("IShellLinkA::GetDescription", "")) return *failed;
    return real_->GetDescription(name, size);
  }
  HRESULT PLAT_WINAPI SetDescription(LPCSTR name) override {
    return Set("SetDescription", Shown(name), [&] { return real_->SetDescription(name); });
  }
  HRESULT PLAT_WINAPI GetWorkingDirectory(LPSTR dir, int size) override {
    if (auto failed = Enter("IShellLinkA::GetWorkingDirectory", "")) return *failed;
    return real_->GetWorkingDirectory(dir, size);
  }
  HRESULT PLAT_WINAPI SetWorkingDirectory(LPCSTR dir) override {
    return Set("SetWorkingDirectory", Shown(dir), [&] { return real_->SetWorkingDirectory(dir); });
  }
  HRESULT PLAT_WINAPI GetArguments(LPSTR args, int size) override {
    if (auto failed = Enter("IShellLinkA::GetArguments", "")) return *failed;
    return real_->GetArguments(args, size);
  }
  HRESULT PLAT_WINAPI SetArguments(LPCSTR args) override {
    return Set("SetArguments", Shown(args), [&] { return real_->SetArguments(args); });
  }
  HRESULT PLAT_WINAPI GetHotkey(WORD* key) override {
    if (auto failed = Enter("IShellLinkA::GetHotkey", "")) return *failed;
    return real_->GetHotkey(key);
  }
  HRESULT PLAT_WINAPI SetHotkey(WORD key) override {
    return Set("SetHotkey", std::to_string(key), [&] { return real_->SetHotkey(key); });
  }
  HRESULT PLAT_WINAPI GetShowCmd(int* show) override {
    if (auto failed = Enter("IShellLinkA::GetShowCmd", "")) return *failed;
    return real_->GetShowCmd(show);
  }
  HRESULT PLAT_WINAPI SetShowCmd(int show) override {
    return Set("SetShowCmd", std::to_string(show), [&] { return real_->SetShowCmd(show); });
  }
  HRESULT PLAT_WINAPI GetIconLocation(LPSTR path, int size, int* icon) override {
    if (auto failed = Enter("IShellLinkA::GetIconLocation", "")) return *failed;
    return real_->GetIconLocation(path, size, icon);
  }
  HRESULT PLAT_WINAPI SetIconLocation(LPCSTR path, int icon) override {
    return Set("SetIconLocation", Shown(path) + ", " + std::to_string(icon), [&] { return real_->SetIconLocation(path, icon); });
  }
  HRESULT PLAT_WINAPI SetRelativePath(LPCSTR path, DWORD reserved) override {
    return Set("SetRelativePath", Shown(path), [&] { return real_->SetRelativePath(path, reserved); });
  }
  HRESULT PLAT_WINAPI Resolve(HWND window, DWORD flags) override {
    if (auto failed = Enter("IShellLinkA::Resolve", std::to_string(flags))) return *failed;
    return real_->Resolve(window, flags);
  }
  HRESULT PLAT_WINAPI SetPath(LPCSTR file) override { return Set("SetPath", Shown(file), [&] { return real_->SetPath(file); }); }

 private:
  // The common path of the setters: record, refuse if a failure is due, otherwise call. Failures
  // match "IShellLinkA::SetPath", while fieldsSet gets the bare "SetPath", and only when the real
  // object succeeded.
  template <class Call>
  HRESULT Set(const std::string& field, const std::string& arguments, Call call) {
    if (auto failed = Enter("IShellLinkA::" + field, arguments)) return *failed;
    const HRESULT hr = call();
    if (SUCCEEDED(hr)) S().links[link_].fieldsSet.push_back(field);
    return hr;
  }

  IShellLinkA* real_;
  std::size_t link_;
  ULONG refs_ = 1;
};

}  // namespace

Scope WatchShellLinks() {
  // Starts from nothing: links, counts and waiting failures of an earlier watch are dropped.
  S() = {};
  Scope scope =
      Answer<plat::CoCreateInstance>([](REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, LPVOID* out) {
        // Called through real, as the seam's own name would lead back to this answer.
        const HRESULT hr = real::CoCreateInstance(clsid, outer, context, riid, out);
        if (SUCCEEDED(hr) && IsEqualGUID(clsid, CLSID_ShellLink) && IsEqualGUID(riid, IID_IShellLinkA)) {
          // The entry is added first so that its index, size() - 1, exists when the proxy is
          // built: 0 for the first link. The proxy takes over the reference that *out held.
          S().links.push_back({});
          *out = static_cast<IShellLinkA*>(new LinkProxy(static_cast<IShellLinkA*>(*out), S().links.size() - 1));
        }
        return hr;
      });
  // S_FALSE, for COM already initialized on the thread, counts as well, since it too needs its
  // CoUninitialize. A failed call adds 0.
  scope += Watch<plat::CoInitialize>([](HRESULT hr, LPVOID) { S().comDepth += SUCCEEDED(hr); });
  scope += Watch<plat::CoUninitialize>([](int) { --S().comDepth; });
  scope += Watch<plat::SHGetSpecialFolderLocation>([](HRESULT hr, HWND, int, ITEMIDLIST** list) {
    if (SUCCEEDED(hr) && list && *list) S().itemLists.insert(*list);
  });
  // Memory that is no listed item list, null included, is not in the set, and erasing it changes
  // nothing.
  scope +=
      Watch<plat::CoTaskMemFree>([](int, LPVOID memory) { S().itemLists.erase(static_cast<ITEMIDLIST*>(memory)); });
  // Ending the scope removes the answer and the watches but leaves the state, so the counts can
  // still be read afterwards.
  return scope;
}

void FailLinkCall(const std::string& method, int nth, HRESULT error) {
  // An nth below 1 is taken as 1, the next call.
  S().failures.push_back({method, nth < 1 ? 1 : nth, error});
}

const std::vector<LinkObject>& ShellLinks() { return S().links; }
int LiveLinkReferences() { return S().references; }
int LiveItemIdLists() { return static_cast<int>(S().itemLists.size()); }
int ComInitDepth() { return S().comDepth; }

ReadBack ReadLink(const std::string& file) {
  // Starts as not loaded with empty texts, which is what the caller gets if a step before the load
  // fails.
  ReadBack back{};
  const HRESULT com = real::CoInitialize(nullptr);
  void* object = nullptr;
  if (SUCCEEDED(real::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, &object))) {
    auto* link = static_cast<IShellLinkA*>(object);
    void* persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, &persist))) {
      WCHAR wide[MAX_PATH] = {};
      // IPersistFile takes wide names only, so the ANSI path is converted first.
      real::MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
      back.loaded = SUCCEEDED(static_cast<IPersistFile*>(persist)->Load(wide, 0));
      char text[MAX_PATH] = {};
      if (back.loaded && SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, 0))) back.path = text;
      // Emptied between reads so that one field's text cannot turn up as the next one's.
      text[0] = 0;
      if (back.loaded && SUCCEEDED(link->GetDescription(text, MAX_PATH))) back.description = text;
      text[0] = 0;
      if (back.loaded && SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) back.workingDirectory = text;
      static_cast<IPersistFile*>(persist)->Release();
    }
    // The link must be released before COM is shut down below.
    link->Release();
  }
  // Only a successful CoInitialize may be balanced; after a failed one this would undo somebody
  // else's.
  if (SUCCEEDED(com)) real::CoUninitialize();
  return back;
}

}  // namespace seam
