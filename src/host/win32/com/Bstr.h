// The one maker of BSTRs from the core's UTF-16 text.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <string_view>

namespace ambrel::win32 {

// A new BSTR of s (the caller frees it); raises the run time's out-of-memory error
// (E_OUTOFMEMORY through a COM entry) when the system has no room for it.
BSTR MakeBstr(std::u16string_view s);

}  // namespace ambrel::win32
