#pragma once
// The unit tests' implementation of the seam (platform/Calls.h lists its functions). Every call
// goes to the real Win32 function, and a test can, per function:
//   seam::Record<plat::CopyFileA, plat::MoveFileExA>();  calls land in seam::Calls() as "Name(args)"
//   seam::Fail<plat::CopyFileA>(2, ERROR_WRITE_FAULT);   the 2nd call from now fails with that error
//   seam::FailAlways<plat::CreateMutexA>(ERROR_ACCESS_DENIED);
//   seam::CutShort<plat::WriteFile>();                   half the bytes are written, then it fails
//   auto version = seam::Answer<plat::GetVersion>([] { return 0x0A280105u; });  the test answers,
//                                                      nothing is called, until `version` ends
// Where Windows refuses what Wine allows (tests/common/FileCases.*), the call is refused as Windows
// does before it is forwarded (WindowsRules.h). All of it is global: every fixture calls Reset().
// What must not really happen in a test is answered from Reset() on, until a test answers
// otherwise: ExitWindowsEx succeeds without a restart, ShellExecuteA starts nothing and reports
// success (33), message boxes are kept (MessageBoxes()) and answered with OK, and popup menus are
// shown by the test (Menus.h).
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Platform.h"
#include "Real.h"
#include "WindowsRules.h"

namespace seam {

// What an answer or a watch holds it to: it ends with the scope and gives back what was there
// before. A scope that ends while one set later over the same function is still there fails the
// test with both setters' names: the later one was set outside the earlier one's scope. Assigning
// a scope ends what it held in favour of the new one, which is no such failure.
class [[nodiscard]] Scope {
 public:
  Scope() = default;
  explicit Scope(std::function<void(bool replaced)> end);
  Scope(Scope&& other) noexcept;
  Scope& operator=(Scope&& other) noexcept;
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  ~Scope();
  // Holds `other` as well; the later ends first.
  Scope& operator+=(Scope&& other);
  void End() { End(false); }

 private:
  void End(bool replaced);
  std::vector<std::function<void(bool)>> FEnds;
};

void Reset();

// The calls of the recorded functions, in order: "CopyFileA(C:\a, C:\b, 0)". A string argument
// shows as its text, a number in decimal, an output buffer (LPSTR) as "buffer", another pointer as
// "null" or "ptr". A handle (HANDLE, HWND, HMENU, ...) shows as a name, h1, h2, ... in the order the
// handles appear in the record, as arguments or as what a recorded call gave: a handle closed twice
// shows the same name twice, and a handle the system hands out again after a close takes a new one.
const std::vector<std::string>& Calls();
std::vector<std::string> CallsTo(const std::string& name);
void ClearCalls();
// Puts a call of something beyond the seam's functions among them (ShellLink.h).
void AddCall(const std::string& call);

// Failures injected with Fail that have not happened yet.
int PendingFailures();
// Drops every injected failure, FailAlways's too; recording and answers stay.
void ClearFailures();

struct MessageBox {
  plat::HWND owner;
  std::string text;
  std::string caption;  // "(null)" for none
  plat::UINT type;
};
// The message boxes answered since Reset, in order; until the scope ends, answered with `button`.
const std::vector<MessageBox>& MessageBoxes();
Scope AnswerMessageBoxes(int button, const std::source_location& where = std::source_location::current());

// A system whose ANSI code page is `page`: GetACP says so and MultiByteToWideChar reads CP_ACP as
// it; the page's own tables are the system's. Until the scope ends.
Scope AnswerAnsiCodePage(plat::UINT page);

namespace detail {

// Who set an answer or a watch, for a failure that names both.
std::string Setter(const std::source_location& where);
void SetOutsideScope(const char* kind, const std::string& ending, const std::string& later);
std::uint64_t NextSetting();

// The answers or watches of one function, the last set on top.
template <class Fn>
struct Settings {
  struct Entry {
    std::uint64_t id;
    Fn fn;
    std::string setter;
  };
  std::vector<Entry> entries;

  Scope Push(const char* kind, Fn fn, const std::source_location& where) {
    const std::uint64_t id = NextSetting();
    entries.push_back({id, std::move(fn), Setter(where)});
    return Scope([this, kind, id](bool replaced) { Pop(kind, id, replaced); });
  }
  void Pop(const char* kind, std::uint64_t id, bool replaced) {
    for (auto i = entries.begin(); i != entries.end(); ++i) {
      if (i->id != id) continue;
      if (!replaced && i + 1 != entries.end()) SetOutsideScope(kind, i->setter, (i + 1)->setter);
      entries.erase(i);
      return;
    }  // not there: Reset has dropped it already
  }
};

struct Injection {
  int countdown;  // fails when it reaches 1; 0: every call
  plat::DWORD error;
  bool cut;
};

struct FailureOn {
  std::string path;  // the call's first text argument, case ignored
  plat::DWORD error;
  bool fired;
};

struct SlotBase {
  bool recorded = false;
  std::vector<Injection> injections;
  std::vector<FailureOn> failsOn;
  // The error of a FailOn for this text, 0 for none.
  plat::DWORD FailsOn(const char* text);
  SlotBase();
  virtual void Clear();
  // Counts a call; the injection that makes it fail, if one does.
  const Injection* Due();
  Injection due{};
};

template <class F>
struct Slot;
template <class R, class... A>
struct Slot<R(A...)> : SlotBase {
  using AnswerFn = std::function<R(A...)>;
  using WatchFn = std::function<void(std::conditional_t<std::is_void_v<R>, int, R>, A...)>;
  Settings<AnswerFn> answers;
  Settings<WatchFn> watches;
  // The seam's own answer from Reset on (ExitWindowsEx, ShellExecuteA, MessageBoxA): under every
  // answer a test sets.
  AnswerFn standing;
  const AnswerFn* Answer() const {
    return answers.entries.empty() ? (standing ? &standing : nullptr) : &answers.entries.back().fn;
  }
  void Clear() override {
    SlotBase::Clear();
    answers.entries.clear();
    watches.entries.clear();
    standing = nullptr;
  }
};

template <auto& F>
inline Slot<std::remove_cvref_t<decltype(F)>> slot;

}  // namespace detail

template <auto&... F>
void Record() {
  ((detail::slot<F>.recorded = true), ...);
}

template <auto& F>
void Fail(int nth = 1, plat::DWORD error = plat::ERROR_ACCESS_DENIED) {
  detail::slot<F>.injections.push_back({nth < 1 ? 1 : nth, error, false});
}

template <auto& F>
void FailAlways(plat::DWORD error = plat::ERROR_ACCESS_DENIED) {
  detail::slot<F>.injections.push_back({0, error, false});
}

// Every call whose first text argument is `path` (the file it acts on, or a move's source; a final
// "*" stands for any rest, as for a folder's files) fails, whichever call it is in the order: for a
// test of one file that should not shift with the calls around it. PendingFailures counts it until
// it has fired once.
template <auto& F>
void FailOn(const std::string& path, plat::DWORD error = plat::ERROR_ACCESS_DENIED) {
  detail::slot<F>.failsOn.push_back({path, error, false});
}

// Only the calls that write bytes can be cut short: WriteFile, CopyFileA and
// WritePrivateProfileStringA (the file is left with half of its new bytes).
template <auto& F>
void CutShort(int nth = 1, plat::DWORD error = plat::ERROR_WRITE_FAULT) {
  static_assert(detail::kCuttable<F>, "only a call that writes bytes can be cut short");
  detail::slot<F>.injections.push_back({nth < 1 ? 1 : nth, error, true});
}

// The test answers the calls until the scope ends; then the answer before it does again (or the
// seam's own from Reset, or the system).
template <auto& F, class Fn>
Scope Answer(Fn answer, const std::source_location& where = std::source_location::current()) {
  using S = std::remove_reference_t<decltype(detail::slot<F>)>;
  return detail::slot<F>.answers.Push("answer", typename S::AnswerFn(std::move(answer)), where);
}

// Sees every call once it is made, failed or answered, with its result (0 for a void one) and
// arguments, as they are when it returns: for a test that needs more of a call than Calls() shows.
// Every watch in place sees the call, the earliest first, until its scope ends.
template <auto& F, class Fn>
Scope Watch(Fn watch, const std::source_location& where = std::source_location::current()) {
  using S = std::remove_reference_t<decltype(detail::slot<F>)>;
  return detail::slot<F>.watches.Push("watch", typename S::WatchFn(std::move(watch)), where);
}

// The same by the function's name, for tables and sweeps over several functions; an unknown name,
// or cutting short a call that writes no bytes, raises std::invalid_argument.
void Record(const std::string& name);
void Fail(const std::string& name, int nth = 1, plat::DWORD error = plat::ERROR_ACCESS_DENIED);
void FailAlways(const std::string& name, plat::DWORD error = plat::ERROR_ACCESS_DENIED);
void CutShort(const std::string& name, int nth = 1, plat::DWORD error = plat::ERROR_WRITE_FAULT);

}  // namespace seam
