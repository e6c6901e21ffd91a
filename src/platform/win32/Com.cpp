#include "platform/Com.h"

// After our declarations: <windows.h> defines TRUE, S_OK, REFIID, ... as macros.
#include <windows.h>
#include <objbase.h>

static_assert(sizeof(plat::GUID) == sizeof(::GUID));
static_assert(sizeof(plat::OLECHAR) == sizeof(::OLECHAR));

namespace plat {

HRESULT CoInitialize(LPVOID reserved) { return ::CoInitialize(reserved); }
void CoUninitialize() { ::CoUninitialize(); }
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid, LPVOID* out) {
  return ::CoCreateInstance(reinterpret_cast<const ::CLSID&>(clsid), reinterpret_cast<::IUnknown*>(outer), context,
                            reinterpret_cast<const ::IID&>(iid), out);
}
void CoTaskMemFree(LPVOID memory) { ::CoTaskMemFree(memory); }

}  // namespace plat
