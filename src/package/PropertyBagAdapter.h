// The container's IPropertyBag as the control's host::PropertyBag.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include "host/PropertyBag.h"

namespace ambrel::package {

class PropertyBagAdapter final : public host::PropertyBag {
public:
    // Neither is owned; both outlive the adapter (one Load or Save call).
    PropertyBagAdapter(IPropertyBag& bag, IErrorLog* log) : bag_(bag), log_(log) {}

    // A key the bag cannot give (absent, or a read it refuses) reads as the default.
    host::Variant Read(const std::u16string& name, const host::Variant& defaultValue) override;
    // A write the bag refuses raises its HRESULT as the run-time error.
    void Write(const std::u16string& name, const host::Variant& value,
               const host::Variant& defaultValue) override;

private:
    IPropertyBag& bag_;
    IErrorLog* log_;
};

}  // namespace ambrel::package
