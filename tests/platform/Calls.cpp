// The seam's functions in the unit tests, made from the seam's lists: each records, fails, is
// answered or refused as its slot says, and otherwise calls the system's own (Real.cpp).
#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "Crash.h"
#include "Menus.h"
#include "NamedObjects.h"
#include "PowerLoss.h"
#include "Seam.h"
#include "WindowsRules.h"

namespace seam::detail {
namespace {

std::string Shown(const char* text) {
  if (!text) return "null";
  const auto value = reinterpret_cast<std::uintptr_t>(text);
  if (value < 0x10000) return "#" + std::to_string(value);  // a resource or atom number
  return text;
}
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

// What a call that failed returns, from its list's failure column: the value, or what the function
// there makes of the error.
template <class R, class Column>
R FailedResult(Column column, plat::DWORD error) {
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

template <auto& F, auto& Real>
struct Call {
  const char* name;
  typename ResultOf<std::remove_cvref_t<decltype(F)>>::type (*failed)(plat::DWORD error);

  template <class... A>
  auto operator()(const A&... arguments) const -> std::invoke_result_t<decltype(F), const A&...> {
    using R = std::invoke_result_t<decltype(F), const A&...>;
    auto& s = slot<F>;
    if constexpr (std::is_void_v<R>) {
      Outcome(arguments...);
      if (s.watch) s.watch(0, arguments...);
    } else {
      R result = Outcome(arguments...);
      if (s.watch) {
        const plat::DWORD error = plat::real::GetLastError();  // a watch keeps the call's error
        s.watch(result, arguments...);
        plat::real::SetLastError(error);
      }
      return result;
    }
  }

  template <class... A>
  auto Outcome(const A&... arguments) const -> std::invoke_result_t<decltype(F), const A&...> {
    using R = std::invoke_result_t<decltype(F), const A&...>;
    auto& s = slot<F>;
    if (s.recorded) {
      std::string call = std::string(name) + "(";
      for (const std::string& shown : std::vector<std::string>{Shown(arguments)...})
        call += (call.back() == '(' ? "" : ", ") + shown;
      Record().push_back(call + ")");
    }
    if (const Injection* failure = s.Due()) {
      plat::real::SetLastError(failure->error);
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
    if (s.answer) return s.answer(arguments...);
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
    const plat::DWORD error = plat::real::GetLastError();
    Durability<F>::After(result, arguments...);
    plat::real::SetLastError(error);
    return result;
  }
};

}  // namespace

SlotBase::SlotBase() = default;

void SlotBase::Clear() {
  recorded = false;
  injections.clear();
  failsOn.clear();
}

plat::DWORD SlotBase::FailsOn(const char* text) {
  // A number below 0x10000 in a text's place names a resource or an atom.
  if (failsOn.empty() || reinterpret_cast<std::uintptr_t>(text) < 0x10000) return 0;
  const std::string_view given(text);
  for (auto& failure : failsOn) {
    const bool prefix = !failure.path.empty() && failure.path.back() == '*';
    const std::size_t size = failure.path.size() - prefix;
    if (prefix ? given.size() < size : given.size() != size) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < size; ++i)
      same = std::toupper(static_cast<unsigned char>(failure.path[i])) == std::toupper(static_cast<unsigned char>(text[i]));
    if (!same) continue;
    failure.fired = true;
    return failure.error;
  }
  return 0;
}

const Injection* SlotBase::Due() {
  const Injection* result = nullptr;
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

#define SEAM_DEFINE(R, Name, Params, Args, Failed)                                                                   \
  R Name Params {                                                                                                  \
    return ::seam::detail::Call<Name, ::plat::real::Name>{                                                         \
        #Name, [](DWORD error) -> R { return ::seam::detail::FailedResult<R>([] { return Failed; }, error); }} Args; \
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
const Named kNamed[] = {PLAT_CALLS(SEAM_SLOT)};
#undef SEAM_SLOT

const Named& Find(const std::string& name) {
  for (const auto& named : kNamed)
    if (name == named.name) return named;
  throw std::invalid_argument("no seam function " + name);
}
}  // namespace

void Record(const std::string& name) { Find(name).slot->recorded = true; }
void Fail(const std::string& name, int nth, plat::DWORD error) {
  Find(name).slot->injections.push_back({nth < 1 ? 1 : nth, error, false});
}
void FailAlways(const std::string& name, plat::DWORD error) { Find(name).slot->injections.push_back({0, error, false}); }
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
}  // namespace

void Reset() {
  for (const auto& named : kNamed) named.slot->Clear();
  ClearCalls();
  detail::ClearCrash();
  detail::ForgetFiles();
  Boxes().clear();
  Answer<plat::ExitWindowsEx>([](plat::UINT, plat::DWORD) { return plat::TRUE; });
  Answer<plat::ShellExecuteA>([](plat::HWND, plat::LPCSTR, plat::LPCSTR, plat::LPCSTR, plat::LPCSTR, int) {
    return reinterpret_cast<plat::HINSTANCE>(static_cast<plat::UINT_PTR>(33));
  });
  AnswerMessageBoxes(plat::IDOK);
  detail::WatchMenus();
  ReleaseNamedObjects();
}

const std::vector<MessageBox>& MessageBoxes() { return Boxes(); }

void AnswerAnsiCodePage(plat::UINT page) {
  Answer<plat::GetACP>([page] { return page; });
  Answer<plat::MultiByteToWideChar>([page](plat::UINT codePage, plat::DWORD flags, plat::LPCSTR source, int size,
                                           plat::WCHAR* wide, int room) {
    return plat::real::MultiByteToWideChar(codePage == plat::CP_ACP ? page : codePage, flags, source, size, wide, room);
  });
}

void AnswerMessageBoxes(int button) {
  Answer<plat::MessageBoxA>([button](plat::HWND owner, plat::LPCSTR text, plat::LPCSTR caption, plat::UINT type) {
    Boxes().push_back({owner, text ? text : "(null)", caption ? caption : "(null)", type});
    return button;
  });
}

const std::vector<std::string>& Calls() { return detail::Record(); }

std::vector<std::string> CallsTo(const std::string& name) {
  std::vector<std::string> out;
  for (const auto& call : detail::Record())
    if (call.compare(0, name.size() + 1, name + "(") == 0) out.push_back(call);
  return out;
}

void ClearCalls() { detail::Record().clear(); }
void AddCall(const std::string& call) { detail::Record().push_back(call); }

int PendingFailures() {
  int pending = detail::CrashPending();
  for (const auto& named : kNamed) {
    for (const auto& injection : named.slot->injections) pending += injection.countdown > 0;
    for (const auto& failure : named.slot->failsOn) pending += !failure.fired;
  }
  return pending;
}

void ClearFailures() {
  for (const auto& named : kNamed) {
    named.slot->injections.clear();
    named.slot->failsOn.clear();
  }
  detail::ClearCrash();
}

}  // namespace seam
