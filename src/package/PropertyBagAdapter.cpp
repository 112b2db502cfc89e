/*
 * Converts between the control's variants and COM VARIANTs around each call to the container's
 * bag. A failed read falls back to the default, while a failed write is raised as an error.
 */
#include "package/PropertyBagAdapter.h"

#include "host/win32/ComVariant.h"

namespace ambrel::package {
namespace {
// wchar_t is 16 bits on Windows, so the cast copies nothing; the pointer lasts only as long as s.
const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
}  // namespace

host::Variant PropertyBagAdapter::Read(const std::u16string& name,
                                       const host::Variant& defaultValue) {
    win32::ComVariant value;  // VT_EMPTY: the bag returns the type it stored
    if (FAILED(bag_.Read(Wide(name), value.Get(), log_))) return defaultValue;
    return win32::FromComVariant(*value.Get());
}

void PropertyBagAdapter::Write(const std::u16string& name, const host::Variant& value,
                               const host::Variant&) {
    win32::ComVariant v(value);
    const HRESULT hr = bag_.Write(Wide(name), v.Get());
    if (FAILED(hr)) win32::RaiseFromHResult(hr, "The container's property bag refused a value");
}

}  // namespace ambrel::package
