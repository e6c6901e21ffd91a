#pragma once
// Control surface of the in-memory platform used by the native build. Every test fixture starts
// with fake::Reset().
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace fake {

void Reset();

// --- file system: whole files under drive-letter paths, names compared without letter case ---
void PutFile(const std::string& path, const std::string& bytes,
             plat::DWORD attributes = 0x20 /* FILE_ATTRIBUTE_ARCHIVE */);
std::optional<std::string> FileBytes(const std::string& path);
bool FileExists(const std::string& path);
void RemoveFile(const std::string& path);
void AddDirectory(const std::string& path);
void SetAttributes(const std::string& path, plat::DWORD attributes);
std::vector<std::string> ListFiles();

// --- named kernel objects (CreateMutexA); names compare with letter case, as Windows' do ---
// Another process of the session holds an object of this name, as a copy of a program that is
// running already does.
void HoldNamedObjectElsewhere(const std::string& name);
// Handles to named objects that this process opened and has not closed.
int OpenNamedObjects();

// --- failure injection: the nth call of an operation, counted from now, fails ---
enum class FailKind {
  Plain,    // nothing happens, the call reports failure
  Partial,  // CopyFileA / WriteFile / WritePrivateProfileStringA: part of the data reaches the target, then failure
};
void FailCall(const std::string& op, int nth = 1, plat::DWORD error = 5 /* ERROR_ACCESS_DENIED */,
              FailKind kind = FailKind::Plain);
void FailAlways(const std::string& op, plat::DWORD error = 5);
// A crash or power loss: from the nth failable call on (counted from now), every such call fails
// and changes nothing, so files stay as the calls before it left them.
void CrashAt(int nth);
void ClearFailures();  // the crash too
// Injections of FailCall that have not fired yet.
int PendingFailures();
// The operation of every call that could have been made to fail, in order (cleared with the calls).
const std::vector<std::string>& FailableCalls();

// --- call record: "Name(arg, arg, ...)" per seam call, in order ---
const std::vector<std::string>& Calls();
std::vector<std::string> CallsTo(const std::string& op);
void ClearCalls();

// --- system ---
void SetVersion(plat::DWORD version);
void SetModuleFileName(const std::string& path);  // of the running program (null module)
void AddModule(plat::HMODULE module, const std::string& path);  // a loaded module other than the program

// --- for the fake's own modules ---
struct Failure {
  plat::DWORD error;
  FailKind kind;
};
// Counts the call and tells whether it must fail; sets the last error when it does.
std::optional<Failure> ShouldFail(const std::string& op);
void Record(const std::string& call);
std::string Arg(const char* text);  // "(null)" for a null pointer
void SetLastErrorCode(plat::DWORD code);
// A fake module with state of its own registers how to clear it; Reset() calls every one.
// Use from a namespace-scope object: `const bool registered = (fake::RegisterReset(&ResetX), true);`
void RegisterReset(void (*reset)());
// A fake module that hands out handles of its own closes them here when CloseHandle is called;
// it returns whether the handle was one of its own.
void RegisterCloser(bool (*close)(plat::HANDLE));
bool CloseOtherHandle(plat::HANDLE h);

}  // namespace fake
