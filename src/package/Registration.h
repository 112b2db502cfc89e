// What DllRegisterServer writes and DllUnregisterServer removes: the class AmbrelBox,
// its ProgIDs, its two interfaces (marshalled by the type-library marshaler) and the
// type library. Unregistering removes every key registering wrote, and nothing else.
#pragma once
#include <windows.h>

namespace ambrel::package {

HRESULT RegisterServer() noexcept;
HRESULT UnregisterServer() noexcept;

// "{XXXXXXXX-...}" for a GUID.
struct GuidText {
    wchar_t text[40];
};
GuidText ToText(const GUID& id) noexcept;

}  // namespace ambrel::package
