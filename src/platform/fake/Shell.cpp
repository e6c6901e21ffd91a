// The fake shell and COM: special folders as item identifier lists, ShellExecuteA as a record, and
// an in-process shell link object whose two interfaces share one reference count and write a
// small text file in the fake file system when saved.
#include <cstdio>
#include <map>
#include <memory>

#include "platform/Com.h"
#include "platform/Kernel.h"
#include "platform/Shell.h"
#include "platform/fake/Charset.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeNls.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeUser.h"
#include "platform/fake/FileSystem.h"

namespace plat {
// Holds only the folder number. The address matters as well, since it is the key under which
// idLists owns the object.
struct ITEMIDLIST {
  int csidl;
};
}  // namespace plat

namespace {

using namespace plat;

const std::string kDefaultStartup = "C:\\Documents and Settings\\User\\Start Menu\\Programs\\Startup";

// Declared ahead because ShellState owns these objects while their methods in turn use ShellState.
class LinkObject;

// A failure scripted for `op`, as the HRESULT the call returns.
std::optional<HRESULT> Scripted(const std::string& op) {
  // Error 5, for example, comes back as 0x80070005.
  if (auto f = fake::ShouldFail(op)) return HRESULT_FROM_WIN32(f->error);
  return std::nullopt;
}

std::string HandleText(const void* h) {
  if (!h) return "(null)";
  char buf[32];
  // Formatted through an integer because the text of %p differs between C libraries.
  std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(h)));
  return buf;
}

std::string GuidText(const GUID& g) {
  struct Known {
    const GUID* guid;
    const char* name;
  };
  static const Known known[] = {{&IID_IUnknown, "IID_IUnknown"},       {&IID_IPersist, "IID_IPersist"},
                                {&IID_IPersistFile, "IID_IPersistFile"}, {&CLSID_ShellLink, "CLSID_ShellLink"},
                                {&IID_IShellLinkA, "IID_IShellLinkA"}};
  // Known identifiers are recorded by name to keep the call log readable; others appear in the
  // usual braced form of 38 characters, which fits the buffer.
  for (const auto& k : known)
    if (IsEqualGUID(g, *k.guid)) return k.name;
  char buf[48];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

std::u16string Units(LPCOLESTR text) {
  std::u16string units;
  // Null and empty text both give an empty string, which Save refuses.
  for (; text && *text; ++text) units += static_cast<char16_t>(*text);
  return units;
}

// Each link object has its record in links, found by index. The records stay when the references
// are released, so a test can still look at them afterwards.
struct ShellState {
  int initDepth = 0;
  int liveRefs = 0;
  std::vector<fake::ShellLinkRecord> links;
  std::vector<std::unique_ptr<LinkObject>> objects;  // kept until Reset, so a stray Release shows
  // The key is the address of the object owned by the value, so a pointer from a caller can be
  // looked up without being dereferenced.
  std::map<const ITEMIDLIST*, std::unique_ptr<ITEMIDLIST>> idLists;
  std::map<int, std::string> folders{{CSIDL_STARTUP, kDefaultStartup}};
  // ShellExecuteA reports success with values above 32, so the default is a success.
  UINT_PTR shellExecuteResult = 33;
};

// Only declared here: the definition destroys and assigns a ShellState, which needs the complete
// LinkObject.
ShellState& S();

HRESULT CopyOut(const std::string& value, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return E_INVALIDARG;
  // Longer text is cut and still succeeds: "abcd" into a buffer of 3 gives "ab". The test above
  // keeps size - 1 from going negative.
  std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
  value.copy(buffer, n);
  buffer[n] = '\0';
  return S_OK;
}

// One object behind two COM interfaces. Link and Persist record the call under their own interface
// name and forward to shared methods here, so the reference count, the current file and the record
// are common to both. The object does not delete itself when the count reaches zero; ShellState
// keeps it until the reset.
class LinkObject {
 public:
  // The record is kept as an index because links may move its elements when it grows.
  explicit LinkObject(std::size_t record) : link_(this), persist_(this), record_(record) {}

  // An empty op skips the script. CoCreateInstance uses that, having already asked the script
  // under its own name.
  HRESULT Query(REFIID iid, void** out, const std::string& op = "") {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (auto hr = op.empty() ? std::nullopt : Scripted(op)) return *hr;
    // IUnknown gives the same pointer whichever interface is asked, as COM requires for comparing
    // object identity.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IShellLinkA))
      *out = static_cast<IShellLinkA*>(&link_);
    else if (IsEqualGUID(iid, IID_IPersistFile) || IsEqualGUID(iid, IID_IPersist))
      *out = static_cast<IPersistFile*>(&persist_);
    else
      return E_NOINTERFACE;
    // The caller receives a counted reference, which it must give back with Release.
    AddRef();
    return S_OK;
  }
  ULONG AddRef() {
    ++S().liveRefs;
    return ++refs_;
  }
  // Nothing is freed at zero. The total is signed, so one Release too many, with no other
  // reference live, shows as -1.
  ULONG Release() {
    --S().liveRefs;
    return --refs_;
  }
  fake::ShellLinkRecord& Record() { return S().links[record_]; }

  // Shared by the text setters, with the field to fill given as a member pointer. A scripted
  // failure or a null value leaves the record untouched.
  HRESULT Set(const char* method, std::string fake::ShellLinkRecord::*field, LPCSTR value) {
    fake::Record(std::string("IShellLinkA::") + method + "(" + fake::Arg(value) + ")");
    if (auto hr = Scripted(std::string("IShellLinkA::") + method)) return *hr;
    if (!value) return E_INVALIDARG;
    Record().*field = value;
    // Appended on each success, so the list shows the order of the setters and any repeats.
    Record().fieldsSet.push_back(method);
    return S_OK;
  }
  // For setters whose value the record doesn't hold: the arguments go to the call log and only the
  // method name to the record.
  HRESULT SetOther(const std::string& method, const std::string& args) {
    fake::Record("IShellLinkA::" + method + "(" + args + ")");
    if (auto hr = Scripted("IShellLinkA::" + method)) return *hr;
    Record().fieldsSet.push_back(method);
    return S_OK;
  }
  HRESULT Get(const char* method, const std::string& value, LPSTR buffer, int size) {
    fake::Record(std::string("IShellLinkA::") + method + "(" + std::to_string(size) + ")");
    // The script is asked before the buffer is looked at, so a scripted failure leaves the buffer
    // as it was.
    if (auto hr = Scripted(std::string("IShellLinkA::") + method)) return *hr;
    return CopyOut(value, buffer, size);
  }

  HRESULT Save(LPCOLESTR name, BOOL remember) {
    // A null name means the current file. That is empty until a save with remember set, so an
    // earlier null save ends in E_INVALIDARG.
    std::u16string units = name ? Units(name) : curFile_;
    auto path = fake::FromUtf16(units, fake::AnsiCodePage());
    fake::Record("IPersistFile::Save(" + (name ? path.value_or("?") : std::string("(null)")) + ", " +
                 std::to_string(remember) + ")");
    if (auto hr = Scripted("IPersistFile::Save")) return *hr;
    // The path is also missing when the name can't be expressed in the ANSI code page.
    if (units.empty() || !path) return E_INVALIDARG;
    auto& fs = fake::FileSystem::Instance();
    // The folder is found in the UTF-16 name, where no character's unit can be mistaken for "\\".
    std::size_t slash = units.find_last_of(u'\\');
    auto folder =
        slash == std::u16string::npos ? std::nullopt : fake::FromUtf16(units.substr(0, slash), fake::AnsiCodePage());
    // The folder must already exist, as saving creates none. A name without a backslash has no
    // folder and fails here as well.
    if (!folder || !fs.IsDirectory(*folder)) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    auto* existing = fs.Find(*path);
    // An existing file is replaced unless it is read-only.
    if (fs.IsDirectory(*path) || (existing && (existing->attributes & FILE_ATTRIBUTE_READONLY)))
      return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    const auto& r = Record();
    fs.Put(*path,
           "[ShellLink]\r\nPath=" + r.path + "\r\nDescription=" + r.description + "\r\nWorkingDirectory=" +
               r.workingDirectory + "\r\nArguments=" + r.arguments + "\r\n",
           FILE_ATTRIBUTE_ARCHIVE);
    // Reached only when the file has been written, so refused saves leave no trace in the record.
    Record().savedAs.push_back(units);
    Record().remember = remember;
    // Without remember, the save is a copy and the current file stays what it was.
    if (remember) curFile_ = units;
    dirty_ = false;
    return S_OK;
  }

 private:
  struct Link final : IShellLinkA {
    explicit Link(LinkObject* o) : o(o) {}
    // A plain back pointer to the enclosing object, which therefore must keep its address.
    // ShellState holds it through a unique_ptr, so growth of the objects vector doesn't move it.
    LinkObject* o;
    HRESULT PLAT_WINAPI QueryInterface(REFIID iid, void** out) override {
      fake::Record("IShellLinkA::QueryInterface(" + GuidText(iid) + ")");
      return o->Query(iid, out, "IShellLinkA::QueryInterface");
    }
    ULONG PLAT_WINAPI AddRef() override {
      fake::Record("IShellLinkA::AddRef()");
      return o->AddRef();
    }
    ULONG PLAT_WINAPI Release() override {
      fake::Record("IShellLinkA::Release()");
      return o->Release();
    }
    HRESULT PLAT_WINAPI GetPath(LPSTR file, int size, WIN32_FIND_DATAA*, DWORD) override {
      return o->Get("GetPath", o->Record().path, file, size);
    }
    HRESULT PLAT_WINAPI GetIDList(ITEMIDLIST** list) override {
      fake::Record("IShellLinkA::GetIDList()");
      // The object has no item list to give; S_FALSE with a null pointer says so without being an
      // error.
      if (list) *list = nullptr;
      return S_FALSE;
    }
    HRESULT PLAT_WINAPI SetIDList(const ITEMIDLIST*) override { return o->SetOther("SetIDList", "list"); }
    HRESULT PLAT_WINAPI GetDescription(LPSTR name, int size) override {
      return o->Get("GetDescription", o->Record().description, name, size);
    }
    HRESULT PLAT_WINAPI SetDescription(LPCSTR name) override {
      return o->Set("SetDescription", &fake::ShellLinkRecord::description, name);
    }
    HRESULT PLAT_WINAPI GetWorkingDirectory(LPSTR dir, int size) override {
      return o->Get("GetWorkingDirectory", o->Record().workingDirectory, dir, size);
    }
    HRESULT PLAT_WINAPI SetWorkingDirectory(LPCSTR dir) override {
      return o->Set("SetWorkingDirectory", &fake::ShellLinkRecord::workingDirectory, dir);
    }
    HRESULT PLAT_WINAPI GetArguments(LPSTR args, int size) override {
      return o->Get("GetArguments", o->Record().arguments, args, size);
    }
    HRESULT PLAT_WINAPI SetArguments(LPCSTR args) override {
      return o->Set("SetArguments", &fake::ShellLinkRecord::arguments, args);
    }
    HRESULT PLAT_WINAPI GetHotkey(WORD* key) override {
      fake::Record("IShellLinkA::GetHotkey()");
      // A fixed answer: a key given to SetHotkey is noted as a call and not kept as a value.
      if (key) *key = 0;
      return S_OK;
    }
    HRESULT PLAT_WINAPI SetHotkey(WORD key) override { return o->SetOther("SetHotkey", std::to_string(key)); }
    HRESULT PLAT_WINAPI GetShowCmd(int* show) override {
      fake::Record("IShellLinkA::GetShowCmd()");
      if (show) *show = SW_SHOWNORMAL;
      return S_OK;
    }
    HRESULT PLAT_WINAPI SetShowCmd(int show) override { return o->SetOther("SetShowCmd", std::to_string(show)); }
    HRESULT PLAT_WINAPI GetIconLocation(LPSTR path, int size, int* index) override {
      // The index is written before the script is asked, so it is 0 even when Get then fails.
      if (index) *index = 0;
      return o->Get("GetIconLocation", "", path, size);
    }
    HRESULT PLAT_WINAPI SetIconLocation(LPCSTR path, int index) override {
      return o->SetOther("SetIconLocation", fake::Arg(path) + ", " + std::to_string(index));
    }
    HRESULT PLAT_WINAPI SetRelativePath(LPCSTR path, DWORD) override {
      return o->SetOther("SetRelativePath", fake::Arg(path));
    }
    HRESULT PLAT_WINAPI Resolve(HWND hwnd, DWORD flags) override {
      fake::Record("IShellLinkA::Resolve(" + fake::Hwnd(hwnd) + ", " + std::to_string(flags) + ")");
      if (auto hr = Scripted("IShellLinkA::Resolve")) return *hr;
      return S_OK;
    }
    HRESULT PLAT_WINAPI SetPath(LPCSTR file) override {
      // S_OK here also means that file isn't null, since Set refuses null, so the lookup below
      // gets real text.
      HRESULT hr = o->Set("SetPath", &fake::ShellLinkRecord::path, file);
      // The real object answers S_FALSE, still a success, for a target that does not exist.
      if (hr == S_OK && !fake::FileSystem::Instance().Find(file)) return S_FALSE;
      return hr;
    }
  };

  struct Persist final : IPersistFile {
    explicit Persist(LinkObject* o) : o(o) {}
    // Same back pointer as in Link, under the same condition that the object doesn't move.
    LinkObject* o;
    HRESULT PLAT_WINAPI QueryInterface(REFIID iid, void** out) override {
      fake::Record("IPersistFile::QueryInterface(" + GuidText(iid) + ")");
      return o->Query(iid, out, "IPersistFile::QueryInterface");
    }
    ULONG PLAT_WINAPI AddRef() override {
      fake::Record("IPersistFile::AddRef()");
      return o->AddRef();
    }
    ULONG PLAT_WINAPI Release() override {
      fake::Record("IPersistFile::Release()");
      return o->Release();
    }
    HRESULT PLAT_WINAPI GetClassID(CLSID* id) override {
      fake::Record("IPersistFile::GetClassID()");
      if (!id) return E_POINTER;
      *id = CLSID_ShellLink;
      return S_OK;
    }
    HRESULT PLAT_WINAPI IsDirty() override {
      fake::Record("IPersistFile::IsDirty()");
      // A new object counts as dirty until its first successful Save.
      return o->dirty_ ? S_OK : S_FALSE;
    }
    // Reading links back is not simulated.
    HRESULT PLAT_WINAPI Load(LPCOLESTR, DWORD) override {
      fake::Record("IPersistFile::Load()");
      return E_FAIL;
    }
    HRESULT PLAT_WINAPI Save(LPCOLESTR name, BOOL remember) override { return o->Save(name, remember); }
    HRESULT PLAT_WINAPI SaveCompleted(LPCOLESTR) override {
      fake::Record("IPersistFile::SaveCompleted()");
      return S_OK;
    }
    HRESULT PLAT_WINAPI GetCurFile(LPOLESTR* name) override {
      fake::Record("IPersistFile::GetCurFile()");
      // Cleared although the call fails, so a caller that frees the name anyway frees null.
      if (name) *name = nullptr;
      return E_FAIL;
    }
  };

  Link link_;
  Persist persist_;
  std::size_t record_;
  ULONG refs_ = 0;
  std::u16string curFile_;
  bool dirty_ = true;
};

ShellState& S() {
  static ShellState state;
  return state;
}

void ResetShell() {
  // Destroys the link objects and item lists, so interface and list pointers obtained earlier are
  // invalid from here on.
  S() = ShellState{};
  // The default folder must exist in the file system too, or saving a link into it would fail with
  // ERROR_PATH_NOT_FOUND.
  fake::FileSystem::Instance().AddDirectory(kDefaultStartup);
}

const bool registered = (fake::RegisterReset(&ResetShell), true);

}  // namespace

namespace fake {

const std::vector<ShellLinkRecord>& ShellLinks() { return S().links; }
int ComInitDepth() { return S().initDepth; }
int LiveComReferences() { return S().liveRefs; }
int LiveItemIdLists() { return static_cast<int>(S().idLists.size()); }

// An empty path makes a folder that can be located but has no path: SHGetSpecialFolderLocation
// succeeds and SHGetPathFromIDListA fails.
void SetSpecialFolderPath(int csidl, const std::string& path) {
  S().folders[csidl] = path;
  if (!path.empty()) FileSystem::Instance().AddDirectory(path);
}

std::string SpecialFolderPath(int csidl) {
  // Looked up without inserting, because SHGetSpecialFolderLocation takes an entry's presence to
  // mean that the folder exists.
  auto it = S().folders.find(csidl);
  return it == S().folders.end() ? std::string() : it->second;
}

void SetShellExecuteResult(plat::UINT_PTR result) { S().shellExecuteResult = result; }

}  // namespace fake

namespace plat {

HRESULT CoInitialize(LPVOID reserved) {
  fake::Record("CoInitialize(" + HandleText(reserved) + ")");
  if (auto hr = Scripted("CoInitialize")) return *hr;
  // S_FALSE for a nested call is still a success and needs its own CoUninitialize. A scripted
  // failure returns earlier and leaves the depth alone.
  return ++S().initDepth == 1 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  fake::Record("CoUninitialize()");
  // Not held at zero, so one call too many shows as a negative depth.
  --S().initDepth;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* out) {
  fake::Record("CoCreateInstance(" + GuidText(clsid) + ", " + HandleText(outer) + ", " + std::to_string(context) +
               ", " + GuidText(iid) + ")");
  if (!out) return E_POINTER;
  *out = nullptr;
  if (auto hr = Scripted("CoCreateInstance")) return *hr;
  // Objects can be made only between CoInitialize and its matching CoUninitialize.
  if (S().initDepth <= 0) return CO_E_NOTINITIALIZED;
  if (!IsEqualGUID(clsid, CLSID_ShellLink) || !(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  if (outer) return CLASS_E_NOAGGREGATION;
  // The size before emplace_back is the index of the record about to be added: with two links
  // present, the new object gets index 2.
  auto object = std::make_unique<LinkObject>(S().links.size());
  S().links.emplace_back();
  HRESULT hr = object->Query(iid, out);
  if (FAILED(hr)) {
    // Takes back the record just added, so a request for an unsupported interface doesn't appear
    // as a link. The object itself goes when the function returns.
    S().links.pop_back();
    return hr;
  }
  // Moving the unique_ptr leaves the object where it is, so the interface pointer already in *out
  // stays valid.
  S().objects.push_back(std::move(object));
  return hr;
}

void CoTaskMemFree(LPVOID memory) {
  // Erasing the entry frees the list. Only the address is compared, so an unknown or already freed
  // pointer is recorded as "unknown" and not touched.
  bool known = S().idLists.erase(static_cast<const ITEMIDLIST*>(memory)) != 0;
  fake::Record(std::string("CoTaskMemFree(") + (memory ? (known ? "item list" : "unknown") : "(null)") + ")");
}

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
  fake::Record("ShellExecuteA(" + fake::Hwnd(hwnd) + ", " + fake::Arg(verb) + ", " + fake::Arg(file) + ", " +
               fake::Arg(parameters) + ", " + fake::Arg(directory) + ", " + std::to_string(show) + ")");
  UINT_PTR result = S().shellExecuteResult;
  // A scripted error takes the place of the result, as ShellExecuteA returns its error codes in
  // the handle itself, with values up to 32 meaning failure.
  if (auto f = fake::ShouldFail("ShellExecuteA")) result = f->error;
  return reinterpret_cast<HINSTANCE>(result);
}

HRESULT SHGetSpecialFolderLocation(HWND hwnd, int csidl, ITEMIDLIST** list) {
  fake::Record("SHGetSpecialFolderLocation(" + fake::Hwnd(hwnd) + ", " + std::to_string(csidl) + ")");
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  if (auto hr = Scripted("SHGetSpecialFolderLocation")) return *hr;
  // Only folders present in the map are known; at first that is CSIDL_STARTUP alone.
  if (!S().folders.count(csidl)) return E_INVALIDARG;
  auto owned = std::make_unique<ITEMIDLIST>(ITEMIDLIST{csidl});
  *list = owned.get();
  // The state owns the list until CoTaskMemFree. The pointer had to be stored in *list before
  // this, since the move empties owned.
  S().idLists.emplace(*list, std::move(owned));
  return S_OK;
}

BOOL SHGetPathFromIDListA(const ITEMIDLIST* list, LPSTR path) {
  fake::Record("SHGetPathFromIDListA(" + std::string(list ? "item list" : "(null)") + ")");
  if (!path) return FALSE;
  // Emptied first, so each failure below leaves an empty string in the buffer.
  path[0] = '\0';
  if (fake::ShouldFail("SHGetPathFromIDListA")) return FALSE;
  // Must come before list is dereferenced: a null, foreign or freed pointer ends here.
  if (!S().idLists.count(list)) return FALSE;
  // The path is read now and not when the list was made, so a SetSpecialFolderPath in between
  // takes effect.
  const std::string folder = fake::SpecialFolderPath(list->csidl);
  // The caller's buffer is taken to hold MAX_PATH characters, 260 with the final zero, so the
  // longest path that passes has 259.
  if (folder.empty() || folder.size() >= MAX_PATH) return FALSE;
  folder.copy(path, folder.size());
  path[folder.size()] = '\0';
  return TRUE;
}

}  // namespace plat
