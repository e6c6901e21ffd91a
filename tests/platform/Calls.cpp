// The seam's functions in the unit tests, made from the seam's lists: each records, fails, is
// answered or refused as its slot says, and otherwise calls the system's own (Real.cpp).
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <gtest/gtest.h>

#include "Crash.h"
#include "Menus.h"
#include "NamedObjects.h"
#include "PowerLoss.h"
#include "Seam.h"
#include "WindowsRules.h"

namespace seam::detail {
namespace {

// The order of the tests matters: a value below 0x10000 is a number in a pointer's place, and
// reading it as text would fault. So 5 shows as "#5".
std::string Shown(const char* text) {
  if (!text) return "null";
  const auto value = reinterpret_cast<std::uintptr_t>(text);
  if (value < 0x10000) return "#" + std::to_string(value);  // a resource or atom number
  return text;
}
// An output buffer is shown before the call has run, so its bytes mean nothing yet and may lack a
// terminator; they are not read.
std::string Shown(char*) { return "buffer"; }
template <class T>
std::string Shown(const T& value) {
  if constexpr (std::is_integral_v<T>)
    return std::to_string(value);
  else if constexpr (std::is_pointer_v<T>)
    return value ? "ptr" : "null";
  else
    return "value";
}

// The names of the handles in the record. A name stays with its handle after a close, so a second
// close or a use after it shows the same name; a recorded call that gives a closed handle's value
// out again has made a new object, which takes a new name.
struct HandleName {
  // The N of "hN"; 0 only between the insertion and the numbering that follows it.
  int number;
  bool closed;
};
std::map<const void*, HandleName>& HandleNames() {
  static std::map<const void*, HandleName> names;
  return names;
}
int& HandlesNamed() {
  static int named = 0;
  return named;
}

// Numbers follow the order in which handles first show: the first is h1, the next new one h2, and
// h1 again when the first returns. Null takes no number.
std::string NameOf(const void* handle) {
  if (!handle) return "null";
  auto [found, added] = HandleNames().try_emplace(handle, HandleName{0, false});
  if (added) found->second.number = ++HandlesNamed();
  return "h" + std::to_string(found->second.number);
}

// A handle a call gave out: a recorded call names it; one not recorded that gives out a closed
// handle's value again leaves it to take a new name where it next shows.
void Given(const void* handle, bool recorded) {
  if (!handle || handle == plat::INVALID_HANDLE_VALUE) return;
  if (!recorded) {
    const auto found = HandleNames().find(handle);
    // Dropping the entry is enough: NameOf finds none at the next use and takes the next number.
    if (found != HandleNames().end() && found->second.closed) HandleNames().erase(found);
    return;
  }
  auto [found, added] = HandleNames().try_emplace(handle, HandleName{0, false});
  // An open handle given out again keeps its name. With h1 closed and h2 in use, a recorded call
  // that returns h1's old value makes it h3.
  if (added || found->second.closed) found->second = {++HandlesNamed(), false};
}

// A handle that never got a name is left out, so closes of unrecorded handles do not fill the map.
void Closed(const void* handle) {
  const auto found = HandleNames().find(handle);
  if (found != HandleNames().end()) found->second.closed = true;
}

// How a parameter's declared type says to show it: the Win32 handle types are the ones named H...
enum class Kind { Other, Handle, HandleOut };
// Reads the parameter list as the macro spelled it, parentheses included, and gives one kind per
// parameter, in order. From "(HWND window, HKEY* key)" the names are cut off, leaving "HWND", a
// Handle, and "HKEY*", a HandleOut. The name is what the trimming removes, so a parameter listed
// without one would lose its type and count as Other.
std::vector<Kind> Kinds(std::string_view params) {
  std::vector<Kind> kinds;
  params = params.substr(1, params.size() - 2);
  while (!params.empty()) {
    const auto comma = params.find(',');
    std::string_view type = plat::calls::Trimmed(params.substr(0, comma));
    while (!type.empty() && plat::calls::IsNameChar(type.back())) type.remove_suffix(1);
    type = plat::calls::Trimmed(type);
    // HRESULT starts with H too but is a status code. A type that begins with const fails the
    // first-letter test and is Other.
    const bool handleType = type.size() > 1 && type[0] == 'H' && type.substr(0, 7) != "HRESULT";
    // Only a single star at the end makes a HandleOut; a second star makes it Other.
    kinds.push_back(!handleType                         ? Kind::Other
                    : type.back() != '*'                ? Kind::Handle
                    : type.find('*') + 1 == type.size() ? Kind::HandleOut
                                                        : Kind::Other);
    // Without this stop the last parameter would repeat for ever, since npos + 1 wraps to 0 and
    // nothing would be removed.
    if (comma == std::string_view::npos) break;
    params.remove_prefix(comma + 1);
  }
  return kinds;
}

template <class T>
std::string Shown(const T& value, Kind kind) {
  // Handles are looked at only by value here; a HandleOut argument falls through and shows as
  // "ptr" or "null", as the call has not filled it yet.
  if constexpr (std::is_pointer_v<T>)
    if (kind == Kind::Handle) return NameOf(reinterpret_cast<const void*>(value));
  return Shown(value);
}

// What a call that failed returns, from its list's failure column: the value, or what the function
// there makes of the error.
template <class R, class Column>
R FailedResult(Column column, plat::DWORD error) {
  // The column comes wrapped in a function so that one test covers both forms: a plain value is
  // returned as it is, something callable with an error code is called with it.
  if constexpr (std::is_invocable_v<decltype(column()), plat::DWORD>)
    return column()(error);
  else
    return column();
}

// The first text argument of a call: the file a file call acts on first. An output buffer is none.
inline const char* TextOf(const char* text) { return text; }
template <class T>
const char* TextOf(const T&) {
  return nullptr;
}
// The first const char* that is not null wins, so a null first text lets the second one count. For
// a call with two paths, only the first is matched against the failing paths.
template <class... A>
const char* FirstText(const A&... arguments) {
  const char* text = nullptr;
  ((text = text ? text : TextOf(arguments)), ...);
  return text;
}

std::vector<std::string>& Record() {
  static std::vector<std::string> calls;
  return calls;
}

template <class F>
struct ResultOf;
template <class R, class... A>
struct ResultOf<R(A...)> {
  using type = R;
};

// One seam function at work. F picks the slot and the rule, Real is the system's function.
// operator() gets the result from Outcome, then keeps the handle names up to date, then runs the
// watches, so a watch sees a call that is already recorded and finished.
template <auto& F, auto& Real>
struct Call {
  const char* name;
  typename ResultOf<std::remove_cvref_t<decltype(F)>>::type (*failed)(plat::DWORD error);
  const char* resultType;
  const char* params;

  // Parsed once for each F and Real pair; that holds because the macro gives each pair a single
  // parameter text.
  const std::vector<Kind>& ParamKinds() const {
    static const std::vector<Kind> kinds = Kinds(params);
    return kinds;
  }

  template <class... A>
  auto operator()(const A&... arguments) const -> std::invoke_result_t<decltype(F), const A&...> {
    using R = std::invoke_result_t<decltype(F), const A&...>;
    auto& s = slot<F>;
    if constexpr (std::is_void_v<R>) {
      Outcome(arguments...);
      // With no result to hand over, a watch on a void function gets 0 in its place.
      for (std::size_t i = 0; i < s.watches.entries.size(); ++i) s.watches.entries[i].fn(0, arguments...);
    } else {
      R result = Outcome(arguments...);
      // Unrecorded calls matter once names exist: they may close a named handle or give its value
      // out again. With no names and no recording there is nothing to follow.
      if (s.recorded || !HandleNames().empty()) Named(s.recorded, result, arguments...);
      if (!s.watches.entries.empty()) {
        const plat::DWORD error = plat::real::GetLastError();  // a watch keeps the call's error
        // By index: a watch may end or set another as it runs.
        for (std::size_t i = 0; i < s.watches.entries.size(); ++i) s.watches.entries[i].fn(result, arguments...);
        plat::real::SetLastError(error);
      }
      return result;
    }
  }

  // The handles a call gave out or closed, for the names of the recorded calls after it.
  template <class R, class... A>
  void Named(bool recorded, const R& result, const A&... arguments) const {
    // ShellExecuteA's HINSTANCE is a number that says how the start went.
    if constexpr (std::is_pointer_v<R>)
      if (std::string_view(resultType) != "HINSTANCE") Given(reinterpret_cast<const void*>(result), recorded);
    // A zero result stops here, so a CloseHandle that returns FALSE leaves its handle open in the
    // names, and out parameters that may be unset are not read.
    if (!result) return;
    const std::string_view called(name);
    const bool closes = called.starts_with("Close") || called.starts_with("Destroy") || called.starts_with("Delete") ||
                        called.starts_with("Release");
    [[maybe_unused]] std::size_t i = 0;
    // The last handle argument is taken as the one closed: ReleaseDC(window, dc) closes the DC and
    // leaves the window's name open. A name such as DeleteFileA matches a prefix but has no
    // handle, so this stays null.
    const void* last = nullptr;
    (
        [&](const auto& argument) {
          using T = std::remove_cvref_t<decltype(argument)>;
          const Kind kind = i < ParamKinds().size() ? ParamKinds()[i] : Kind::Other;
          ++i;
          if constexpr (std::is_pointer_v<T>) {
            if (kind == Kind::Handle) last = reinterpret_cast<const void*>(argument);
            if constexpr (std::is_pointer_v<std::remove_pointer_t<T>>)
              if (kind == Kind::HandleOut && argument) Given(reinterpret_cast<const void*>(*argument), recorded);
          }
        }(arguments),
        ...);
    if (closes && last) Closed(last);
  }

  // Decides what the call returns; the first that applies wins: a counted failure or crash, a
  // failure by path, an answer, the rule's refusal, the rule's own version, the system's function.
  // Recording comes before all of them, so a failed call is in the record too.
  template <class... A>
  auto Outcome(const A&... arguments) const -> std::invoke_result_t<decltype(F), const A&...> {
    using R = std::invoke_result_t<decltype(F), const A&...>;
    auto& s = slot<F>;
    if (s.recorded) {
      std::string call = std::string(name) + "(";
      [[maybe_unused]] std::size_t i = 0;
      const auto& kinds = ParamKinds();
      // In order: the first handle shown takes the first name.
      for (const std::string& shown :
           std::vector<std::string>{Shown(arguments, i < kinds.size() ? kinds[i++] : (++i, Kind::Other))...})
        call += (call.back() == '(' ? "" : ", ") + shown;
      Record().push_back(call + ")");
    }
    // Due counts the call, so it must run exactly once for each; a second look would bring later
    // failures forward.
    if (const Injection* failure = s.Due()) {
      plat::real::SetLastError(failure->error);
      // Cut and Failed exist only for some functions. Both may have touched a file, so their
      // results go through Followed; a plain failure has done nothing and does not.
      if constexpr (requires { Rule<F>::Cut(arguments...); })
        if (failure->cut) return Followed(Rule<F>::Cut(arguments...), arguments...);
      if constexpr (requires { Rule<F>::Failed(arguments...); })
        return Followed(Rule<F>::Failed(arguments...), arguments...);
      return failed(failure->error);
    }
    if (const plat::DWORD error = s.FailsOn(FirstText(arguments...))) {
      plat::real::SetLastError(error);
      return failed(error);
    }
    // An answer takes the place of the rules as well as the system, and what it does is not
    // reported to Durability.
    if (const auto* answer = s.Answer()) return (*answer)(arguments...);
    if (const plat::DWORD refusal = Rule<F>::Refusal(arguments...)) {
      plat::real::SetLastError(refusal);
      return failed(refusal);
    }
    if constexpr (requires { Rule<F>::Call(arguments...); }) return Followed(Rule<F>::Call(arguments...), arguments...);
    if constexpr (std::is_void_v<R>) {
      Real(arguments...);
    } else {
      return Followed(Real(arguments...), arguments...);
    }
  }

  // What reached the files, for a power loss to come; the call's error stays.
  template <class R, class... A>
  static R Followed(R result, const A&... arguments) {
    // After may make system calls of its own that change the last error, which the code under test
    // still has to read.
    const plat::DWORD error = plat::real::GetLastError();
    Durability<F>::After(result, arguments...);
    plat::real::SetLastError(error);
    return result;
  }
};

}  // namespace

SlotBase::SlotBase() = default;

// Leaves the answers alone: they end with the Scope that set them.
void SlotBase::Clear() {
  recorded = false;
  injections.clear();
  failsOn.clear();
}

// Gives the error for the first entry that matches, or 0 to let the call go on. Case is ignored,
// and a trailing star matches by beginning: "C:\A*" matches "c:\a\b.txt", and "*" alone any text.
// An entry is not used up; it fails each matching call until it is cleared.
plat::DWORD SlotBase::FailsOn(const char* text) {
  // A number below 0x10000 in a text's place names a resource or an atom.
  if (failsOn.empty() || reinterpret_cast<std::uintptr_t>(text) < 0x10000) return 0;
  const std::string_view given(text);
  for (auto& failure : failsOn) {
    const bool prefix = !failure.path.empty() && failure.path.back() == '*';
    const std::size_t size = failure.path.size() - prefix;
    // The length test also keeps the loop below inside both texts.
    if (prefix ? given.size() < size : given.size() != size) continue;
    // The casts to unsigned char are needed because toupper is undefined for negative values,
    // which char can hold for letters beyond ASCII.
    bool same = true;
    for (std::size_t i = 0; same && i < size; ++i)
      same = std::toupper(static_cast<unsigned char>(failure.path[i])) == std::toupper(static_cast<unsigned char>(text[i]));
    if (!same) continue;
    failure.fired = true;
    return failure.error;
  }
  return 0;
}

// Counts the call against every injection of the slot and returns the one to apply, or null.
// Failures set for the 1st and 3rd call start at 1 and 3: the first call fires and erases one and
// leaves the other at 2, the second leaves 1, the third fires. If several fall together, the last
// set wins. The result points at the slot's own copy, as erasing would leave a pointer into the
// list dangling; the next Due may overwrite it.
const Injection* SlotBase::Due() {
  const Injection* result = nullptr;
  // Only recorded calls move the crash forward. After it the injections are no longer counted.
  if (recorded && CrashDue()) {
    due = {0, plat::ERROR_WRITE_FAULT, false};
    return &due;
  }
  for (auto i = injections.begin(); i != injections.end();) {
    if (i->countdown == 0) {
      due = *i;
      result = &due;
      ++i;
    } else if (i->countdown == 1) {
      due = *i;
      result = &due;
      i = injections.erase(i);
    } else {
      --i->countdown;
      ++i;
    }
  }
  return result;
}

}  // namespace seam::detail

namespace plat {

// Each function of the list becomes a temporary Call, invoked with the arguments. The names and
// the parameter list are turned into text here, which is where Kinds and Named get them.
#define SEAM_DEFINE(R, Name, Params, Args, Failed)                                                                   \
  R Name Params {                                                                                                  \
    return ::seam::detail::Call<Name, ::plat::real::Name>{                                                         \
        #Name, [](DWORD error) -> R { return ::seam::detail::FailedResult<R>([] { return Failed; }, error); }, #R, \
        #Params} Args;                                                                                             \
  }
PLAT_CALLS(SEAM_DEFINE)
#undef SEAM_DEFINE

}  // namespace plat

namespace seam {

namespace {
struct Named {
  const char* name;
  detail::SlotBase* slot;
  bool cuttable;
};
#define SEAM_SLOT(R, Name, Params, Args, Failed) \
  {#Name, &detail::slot<plat::Name>, detail::kCuttable<plat::Name>},
// Built from the same list as the definitions, so a function added there can be found by name
// without a change here.
const Named kNamed[] = {PLAT_CALLS(SEAM_SLOT)};
#undef SEAM_SLOT

// A misspelt name throws, as a test that silently recorded or failed nothing could pass for the
// wrong reason.
const Named& Find(const std::string& name) {
  for (const auto& named : kNamed)
    if (name == named.name) return named;
  throw std::invalid_argument("no seam function " + name);
}
}  // namespace

void Record(const std::string& name) { Find(name).slot->recorded = true; }
// The nth call from now on, 1 being the next. Lower values become 1, because a countdown of 0
// means every call.
void Fail(const std::string& name, int nth, plat::DWORD error) {
  Find(name).slot->injections.push_back({nth < 1 ? 1 : nth, error, false});
}
void FailAlways(const std::string& name, plat::DWORD error) { Find(name).slot->injections.push_back({0, error, false}); }
// Refused for a function whose rule has no way to cut, where the call would otherwise just fail
// whole.
void CutShort(const std::string& name, int nth, plat::DWORD error) {
  const Named& named = Find(name);
  if (!named.cuttable) throw std::invalid_argument(name + " writes no bytes to cut short");
  named.slot->injections.push_back({nth < 1 ? 1 : nth, error, true});
}

namespace {
std::vector<MessageBox>& Boxes() {
  static std::vector<MessageBox> boxes;
  return boxes;
}

// The texts are copied, since the caller's pointers need not outlive the call.
std::function<int(plat::HWND, plat::LPCSTR, plat::LPCSTR, plat::UINT)> Keeping(int button) {
  return [button](plat::HWND owner, plat::LPCSTR text, plat::LPCSTR caption, plat::UINT type) {
    Boxes().push_back({owner, text ? text : "(null)", caption ? caption : "(null)", type});
    return button;
  };
}
}  // namespace

Scope::Scope(std::function<void(bool)> end) { FEnds.push_back(std::move(end)); }
Scope::Scope(Scope&& other) noexcept : FEnds(std::move(other.FEnds)) { other.FEnds.clear(); }
// The new setting is already in place when the old one ends, so the end functions are told they
// are being replaced.
Scope& Scope::operator=(Scope&& other) noexcept {
  if (this != &other) {
    End(true);
    FEnds = std::move(other.FEnds);
    other.FEnds.clear();
  }
  return *this;
}
Scope::~Scope() { End(); }
Scope& Scope::operator+=(Scope&& other) {
  for (auto& end : other.FEnds) FEnds.push_back(std::move(end));
  other.FEnds.clear();
  return *this;
}
// The list is taken out first, so a second End finds nothing to do. Ends run newest first, so
// settings stacked on one another come off in reverse.
void Scope::End(bool replaced) {
  auto ends = std::move(FEnds);
  FEnds.clear();
  for (auto end = ends.rbegin(); end != ends.rend(); ++end) (*end)(replaced);
}

namespace detail {
std::string Setter(const std::source_location& where) {
  std::string file = where.file_name();
  const auto slash = file.find_last_of("/\\");
  if (slash != std::string::npos) file.erase(0, slash + 1);
  return std::string(where.function_name()) + " (" + file + ":" + std::to_string(where.line()) + ")";
}

// Fails the running test without stopping it, so the remaining ends still run.
void SetOutsideScope(const char* kind, const std::string& ending, const std::string& later) {
  ADD_FAILURE() << "the " << kind << " set by " << ending << " ends under the one set by " << later
                << ", which was set outside its scope";
}

std::uint64_t NextSetting() {
  static std::uint64_t last = 0;
  return ++last;
}
}  // namespace detail

// Brings the seam back to its starting state between tests. The standing replies keep a test from
// ending the session, starting a program or waiting for a click.
void Reset() {
  for (const auto& named : kNamed) named.slot->Clear();
  ClearCalls();
  detail::ClearCrash();
  detail::ForgetFiles();
  Boxes().clear();
  detail::slot<plat::ExitWindowsEx>.standing = [](plat::UINT, plat::DWORD) { return plat::TRUE; };
  detail::slot<plat::ShellExecuteA>.standing = [](plat::HWND, plat::LPCSTR, plat::LPCSTR, plat::LPCSTR, plat::LPCSTR,
                                                  int) {
    // ShellExecuteA reports success with a value above 32.
    return reinterpret_cast<plat::HINSTANCE>(static_cast<plat::UINT_PTR>(33));
  };
  detail::slot<plat::MessageBoxA>.standing = Keeping(plat::IDOK);
  detail::WatchMenus();
  ReleaseNamedObjects();
}

const std::vector<MessageBox>& MessageBoxes() { return Boxes(); }

// Both functions have to agree: code may ask for the page or pass CP_ACP and let the system
// choose. With page 1252, a CP_ACP conversion is done with 1252, while one that names CP_UTF8
// keeps it.
Scope AnswerAnsiCodePage(plat::UINT page) {
  Scope scope = Answer<plat::GetACP>([page] { return page; });
  scope += Answer<plat::MultiByteToWideChar>([page](plat::UINT codePage, plat::DWORD flags, plat::LPCSTR source,
                                                    int size, plat::WCHAR* wide, int room) {
    return plat::real::MultiByteToWideChar(codePage == plat::CP_ACP ? page : codePage, flags, source, size, wide, room);
  });
  return scope;
}

Scope AnswerMessageBoxes(int button, const std::source_location& where) {
  return detail::slot<plat::MessageBoxA>.answers.Push("answer", Keeping(button), where);
}

const std::vector<std::string>& Calls() { return detail::Record(); }

// The bracket is part of the match, so "ReadFile" does not bring in "ReadFileEx(...)".
std::vector<std::string> CallsTo(const std::string& name) {
  std::vector<std::string> out;
  for (const auto& call : detail::Record())
    if (call.compare(0, name.size() + 1, name + "(") == 0) out.push_back(call);
  return out;
}

// Names go with the record, so the next handle shown is h1 again, even one that had another name
// before.
void ClearCalls() {
  detail::Record().clear();
  detail::HandleNames().clear();
  detail::HandlesNamed() = 0;
}
void AddCall(const std::string& call) { detail::Record().push_back(call); }

// Counts failures that were set and have not yet happened, a crash included. Those from FailAlways
// have countdown 0 and are not counted; a failure by path counts until its first match.
int PendingFailures() {
  int pending = detail::CrashPending();
  for (const auto& named : kNamed) {
    for (const auto& injection : named.slot->injections) pending += injection.countdown > 0;
    for (const auto& failure : named.slot->failsOn) pending += !failure.fired;
  }
  return pending;
}

// Unlike Reset, keeps the record, the choice of recorded functions and the message boxes, so a
// test can go on after its failures.
void ClearFailures() {
  for (const auto& named : kNamed) {
    named.slot->injections.clear();
    named.slot->failsOn.clear();
  }
  detail::ClearCrash();
}

}  // namespace seam
