// The standard font object of the run time, reached by its dispatch ids as the
// control does it. Reference counted: holders share it through FontRef.
#pragma once
#include <cstdint>
#include <memory>

#include "host/Variant.h"

namespace ambrel::host {

// Dispatch ids of the standard font's attributes.
enum FontDispId : int32_t {
    kFontName = 0,
    kFontSize = 2,
    kFontBold = 3,
    kFontItalic = 4,
    kFontUnderline = 5,
    kFontStrikethrough = 6,
    kFontWeight = 7,
    kFontCharset = 8,
};

class StdFont : public Object {
public:
    // Property get by dispatch id: Name VT_BSTR, Size VT_CY, Bold/Italic/Underline/
    // Strikethrough VT_BOOL, Weight and Charset VT_I2.
    virtual Variant GetProperty(int32_t dispId) = 0;
    // Property put by dispatch id; the font converts the value as its own put does
    // and raises its error for a value it refuses.
    virtual void PutProperty(int32_t dispId, const Variant& value) = 0;
};

using FontRef = std::shared_ptr<StdFont>;

}  // namespace ambrel::host
