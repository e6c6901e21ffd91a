/*
 * Decides which file calls are refused with an error that the real call might not give, and plays
 * out failures halfway through. The Refusal methods look only at attributes and return an error or
 * 0, changing nothing; Cut, Call and Failed do touch files, through the real functions. The last
 * error is part of the result: Cut and the ReplaceFileA Failed read it on entry, before their own
 * file calls can overwrite it, and set it again on return.
 */
#include "WindowsRules.h"

#include <string>

#include "Real.h"

namespace seam::detail {
namespace {

using namespace plat;

constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The asking leaves the caller's last error as it was.
DWORD AttributesOf(LPCSTR path) {
  const DWORD saved = real::GetLastError();
  const DWORD attributes = path ? real::GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
  real::SetLastError(saved);
  return attributes;
}

// A missing path and a directory both count as no file, so they bring no refusal here and the real
// call gives its own answer.
bool IsFile(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A read-only file refuses every change; a hidden or system file lets itself be replaced only by
// a file that keeps those attributes.
DWORD ReplaceRefusal(LPCSTR target, DWORD newAttributes) {
  const DWORD existing = AttributesOf(target);
  if (!IsFile(existing)) return 0;
  if (existing & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
  // Refuses when the existing file has a hidden or system bit that the new attributes lack. Hidden
  // (2) replaced with normal (0x80): 2 & ~0x80 & 6 = 2, refused. Hidden replaced with hidden and
  // system: 2 & ~6 & 6 = 0, allowed.
  if (existing & ~newAttributes & kHiddenOrSystem) return ERROR_ACCESS_DENIED;
  return 0;
}

// Hidden and system do not matter here, unlike in ReplaceRefusal: only the read-only bit stops
// these calls.
DWORD WriteRefusal(LPCSTR target) {
  const DWORD existing = AttributesOf(target);
  return IsFile(existing) && (existing & FILE_ATTRIBUTE_READONLY) ? ERROR_ACCESS_DENIED : 0;
}

BOOL Failed(DWORD error) {
  real::SetLastError(error);
  return FALSE;
}

}  // namespace

DWORD Rule<CopyFileA>::Refusal(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  const DWORD source = AttributesOf(from);
  // With failIfExists an existing target is an error of the real call anyway, and so is a source
  // that is no file.
  if (failIfExists || !IsFile(source)) return 0;
  // The copy asks for the source's attributes.
  return ReplaceRefusal(to, source);
}

BOOL Rule<CopyFileA>::Cut(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  const DWORD error = real::GetLastError();
  // A copy that would be refused, or that has no name to work with, fails before the target is
  // touched.
  if (Refusal(from, to, failIfExists) || !from || !to) return Failed(error);
  HANDLE source = real::CreateFileA(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (source == INVALID_HANDLE_VALUE) return Failed(error);
  std::string bytes(real::GetFileSize(source, nullptr), '\0');
  DWORD read = 0;
  real::ReadFile(source, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  real::CloseHandle(source);
  HANDLE target = real::CreateFileA(to, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (target != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    // Half of what was read, rounded down: a 5-byte source leaves a 2-byte target. CREATE_ALWAYS
    // has already emptied an older target, so its contents are gone too.
    real::WriteFile(target, bytes.data(), read / 2, &written, nullptr);
    real::CloseHandle(target);
  }
  return Failed(error);
}

DWORD Rule<CreateFileA>::Refusal(LPCSTR name, DWORD access, DWORD, void*, DWORD disposition, DWORD flags, HANDLE) {
  if (!(access & GENERIC_WRITE)) return 0;
  // CREATE_ALWAYS replaces the file, so the attributes in flags count; the other dispositions are
  // judged by the read-only bit alone.
  if (disposition == CREATE_ALWAYS) return ReplaceRefusal(name, flags);
  return WriteRefusal(name);
}

DWORD Rule<MoveFileExA>::Refusal(LPCSTR, LPCSTR to, DWORD flags) {
  return flags & MOVEFILE_REPLACE_EXISTING ? WriteRefusal(to) : 0;
}

DWORD Rule<WritePrivateProfileStringA>::Refusal(LPCSTR, LPCSTR, LPCSTR, LPCSTR file) { return WriteRefusal(file); }

DWORD Rule<ReplaceFileA>::Refusal(LPCSTR replaced, LPCSTR, LPCSTR, DWORD, void*, void*) {
  return WriteRefusal(replaced);
}

BOOL Rule<ReplaceFileA>::Call(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags, void* exclude,
                              void* reserved) {
  // Must be read before the call: afterwards the name belongs to the replacement, with its
  // attributes.
  const DWORD attributes = AttributesOf(replaced);
  const BOOL ok = real::ReplaceFileA(replaced, replacement, backup, flags, exclude, reserved);
  if (ok && IsFile(attributes)) {
    const DWORD error = real::GetLastError();
    real::SetFileAttributesA(replaced, attributes);
    real::SetLastError(error);
  }
  return ok;
}

BOOL Rule<ReplaceFileA>::Failed(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD, void*, void*) {
  const DWORD error = real::GetLastError();
  const DWORD attributes = AttributesOf(replaced);
  if (IsFile(attributes) && IsFile(AttributesOf(replacement))) {
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && !backup) {
      // Attributes are cleared first, since a read-only file would refuse to be deleted.
      real::SetFileAttributesA(replaced, FILE_ATTRIBUTE_NORMAL);
      real::DeleteFileA(replaced);
    } else if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      // Without a backup name the old file is moved to its own name plus ".~replaced". Errors
      // other than these two leave the files alone.
      const std::string aside = backup ? backup : std::string(replaced) + ".~replaced";
      real::MoveFileExA(replaced, aside.c_str(), MOVEFILE_REPLACE_EXISTING);
      real::SetFileAttributesA(replacement, attributes);
    }
  }
  return ::seam::detail::Failed(error);  // the file-local one, not this rule's own
}

BOOL Rule<WriteFile>::Cut(HANDLE file, LPCVOID bytes, DWORD size, DWORD* written, void* overlapped) {
  const DWORD error = real::GetLastError();
  // Of 9 bytes 4 are written, and `written` reports them although the call fails.
  real::WriteFile(file, bytes, size / 2, written, overlapped);
  return Failed(error);
}

}  // namespace seam::detail
