// The container's property bag as the control's ReadProperties/WriteProperties see it.
#pragma once
#include <string>

#include "host/Variant.h"

namespace ambrel::host {

class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    // The stored value, or defaultValue when the key is absent.
    virtual Variant Read(const std::u16string& name, const Variant& defaultValue) = 0;
    // Stores value under name; the bag may leave out a value equal to its default.
    virtual void Write(const std::u16string& name, const Variant& value,
                       const Variant& defaultValue) = 0;
};

}  // namespace ambrel::host
