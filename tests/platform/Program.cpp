/*
 * Lets a test run the program under a chosen file name and get control back from its message loop.
 * AnswerProgramFile copies the running executable before it answers with the path, so the file is
 * there from the first question on.
 */
#include "Program.h"

#include <cstring>
#include <stdexcept>

#include "Real.h"
#include "Seam.h"

namespace seam {

using namespace plat;

Scope AnswerProgramFile(const std::string& path) {
  char own[260] = {};
  real::GetModuleFileNameA(nullptr, own, sizeof own);
  // CopyFileA cannot overwrite a read-only or hidden file. The result is ignored, as there may be
  // no file yet.
  real::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!real::CopyFileA(own, path.c_str(), FALSE)) throw std::runtime_error("cannot copy the test program to " + path);
  Scope scope = Answer<GetModuleFileNameA>([path](HMODULE module, LPSTR name, DWORD size) -> DWORD {
    if (module) return real::GetModuleFileNameA(module, name, size);
    if (!name || size == 0) return 0;
    const DWORD length = static_cast<DWORD>(path.size());
    const DWORD copied = length < size ? length : size - 1;
    std::memcpy(name, path.data(), copied);
    name[copied] = '\0';
    if (copied < length) real::SetLastError(ERROR_INSUFFICIENT_BUFFER);
    // A path of 20 characters needs a size of 21; with 10, nine are copied and 10 is returned.
    return copied < length ? size : length;
  });
  return scope;
}

Scope EndLoopWhenIdle() {
  Scope scope = Answer<GetMessageA>([](MSG* msg, HWND window, UINT first, UINT last) -> BOOL {
    if (real::PeekMessageA(msg, window, first, last, PM_REMOVE)) return msg->message != WM_QUIT;
    *msg = MSG{};
    msg->message = WM_QUIT;
    return FALSE;
  });
  return scope;
}

}  // namespace seam
