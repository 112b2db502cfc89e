/*
 * Allocates a BSTR from counted UTF-16 text, so embedded nulls survive, and raises instead of
 * returning null.
 */
#include "host/win32/com/Bstr.h"

#include "host/Errors.h"

namespace ambrel::win32 {

BSTR MakeBstr(std::u16string_view s) {
    BSTR b = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.data()),
                               static_cast<UINT>(s.size()));
    if (!b) host::RaiseOutOfMemory();
    return b;
}

}  // namespace ambrel::win32
