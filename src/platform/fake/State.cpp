/*
 * Keeps the fake platform's core state: the log of calls, the last error, the planned failures,
 * and the answers to version and module queries. A fake API function typically passes its text to
 * Record, then asks ShouldFail under its bare name, which counts down the planned failures and
 * sets the last error when one is due. Other fakes hook in by registering functions, which Reset
 * and CloseOtherHandle run.
 */
#include <algorithm>
#include <map>

#include "platform/Kernel.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeState.h"
#include "platform/fake/FileSystem.h"

namespace fake {
namespace {

struct Injection {
  int countdown;  // fails when it reaches 1; 0 = always
  Failure failure;
};

struct State {
  std::map<std::string, std::vector<Injection>> injections;
  std::vector<std::string> calls;
  std::vector<std::string> failable;  // every call that asked whether to fail, in order
  int crashCountdown = 0;              // 0: no crash; 1: crashed
  plat::DWORD lastError = 0;
  plat::DWORD version = 0x0A280105;  // 5.1 build 2600, an NT system
  std::string moduleFileName = "D:\\Tools\\Tarnwick.exe";
  std::map<plat::HMODULE, std::string> modules;
};

State& S() {
  static State state;
  return state;
}

// A function-local static, because RegisterReset is called while other files' statics are being
// initialised, possibly before this file's own. Reset runs the list but does not empty it.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

}  // namespace

void Reset() {
  S() = State{};
  FileSystem::Instance().Clear();
  for (auto reset : Resets()) reset();
}

void RegisterReset(void (*reset)()) { Resets().push_back(reset); }

namespace {
std::vector<bool (*)(plat::HANDLE)>& Closers() {
  static std::vector<bool (*)(plat::HANDLE)> closers;
  return closers;
}
}  // namespace

void RegisterCloser(bool (*close)(plat::HANDLE)) { Closers().push_back(close); }

// Asks the closers in the order they were registered; the first to return true has taken the
// handle and the rest are not asked.
bool CloseOtherHandle(plat::HANDLE h) {
  for (auto close : Closers())
    if (close(h)) return true;
  return false;
}

// With nth 3, two calls of op pass, and the third fails and uses the entry up. Values below 1
// become 1, since a stored 0 would mean failing for good.
void FailCall(const std::string& op, int nth, plat::DWORD error, FailKind kind) {
  S().injections[op].push_back({std::max(nth, 1), {error, kind}});
}

void FailAlways(const std::string& op, plat::DWORD error) { S().injections[op].push_back({0, {error, FailKind::Plain}}); }

void CrashAt(int nth) { S().crashCountdown = std::max(nth, 1); }

void ClearFailures() {
  S().injections.clear();
  S().crashCountdown = 0;
}

// Entries from FailAlways have countdown 0 and are left out, because they are never used up.
int PendingFailures() {
  int pending = S().crashCountdown > 1;
  for (const auto& [op, list] : S().injections)
    for (const auto& injection : list) pending += injection.countdown > 0;
  return pending;
}

const std::vector<std::string>& FailableCalls() { return S().failable; }

std::optional<Failure> ShouldFail(const std::string& op) {
  S().failable.push_back(op);
  if (S().crashCountdown > 1) --S().crashCountdown;
  // The countdown stays at 1, so every later call fails too, whatever its name, until
  // ClearFailures or Reset.
  if (S().crashCountdown == 1) {
    S().lastError = plat::ERROR_WRITE_FAULT;
    return Failure{plat::ERROR_WRITE_FAULT, FailKind::Plain};
  }
  auto it = S().injections.find(op);
  if (it == S().injections.end()) return std::nullopt;
  std::optional<Failure> result;
  auto& list = it->second;
  // Entries for one op count down side by side, so this call moves them all. If several are due at
  // once, the last in the list decides the failure.
  for (auto i = list.begin(); i != list.end();) {
    if (i->countdown == 0) {
      result = i->failure;
      ++i;
    } else if (i->countdown == 1) {
      result = i->failure;
      i = list.erase(i);
    } else {
      --i->countdown;
      ++i;
    }
  }
  if (result) S().lastError = result->error;
  return result;
}

const std::vector<std::string>& Calls() { return S().calls; }

// The "(" is part of the comparison, so asking for "SetWindow" does not also return
// "SetWindowPos(...)".
std::vector<std::string> CallsTo(const std::string& op) {
  std::vector<std::string> out;
  for (const auto& c : S().calls)
    if (c.compare(0, op.size() + 1, op + "(") == 0) out.push_back(c);
  return out;
}

void ClearCalls() {
  S().calls.clear();
  S().failable.clear();
}
void Record(const std::string& call) { S().calls.push_back(call); }
std::string Arg(const char* text) { return text ? std::string(text) : std::string("(null)"); }
void SetLastErrorCode(plat::DWORD code) { S().lastError = code; }
void SetVersion(plat::DWORD version) { S().version = version; }
plat::DWORD Version() { return S().version; }
void SetModuleFileName(const std::string& path) { S().moduleFileName = path; }
void AddModule(plat::HMODULE module, const std::string& path) { S().modules[module] = path; }

}  // namespace fake

namespace plat {

DWORD GetVersion() {
  fake::Record("GetVersion()");
  return fake::S().version;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR name, DWORD size) {
  fake::Record(module ? "GetModuleFileNameA(module)" : "GetModuleFileNameA(null)");
  auto known = fake::S().modules.find(module);
  bool loaded = module == nullptr || known != fake::S().modules.end();
  // ShouldFail comes first so that the call is counted even when the arguments are bad; for an
  // unknown module the handle error then replaces an injected one.
  if (fake::ShouldFail("GetModuleFileNameA") || !loaded || size == 0) {
    if (!loaded) fake::SetLastErrorCode(ERROR_INVALID_HANDLE);
    return 0;
  }
  const std::string& path = module ? known->second : fake::S().moduleFileName;
  // The terminating zero needs a byte of its own: a 21-character path fits in 22 bytes, while size
  // 21 takes this branch. A result equal to size therefore tells the caller that the name was cut.
  if (path.size() >= size) {
    // As Windows XP does: the buffer filled with the name's first bytes and no terminating zero.
    std::copy_n(path.data(), size, name);
    fake::SetLastErrorCode(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::copy_n(path.data(), path.size(), name);
  name[path.size()] = '\0';
  return static_cast<DWORD>(path.size());
}

DWORD GetLastError() { return fake::S().lastError; }
void SetLastError(DWORD code) { fake::S().lastError = code; }

}  // namespace plat
