// The eight font attributes the control copies and stores, in the order in which they
// are copied and saved (alphabetical: Weight comes after Bold, so a copied Weight wins
// over the weight that putting Bold implies).
#pragma once
#include <array>
#include <cstdint>

#include "host/StdFont.h"
#include "host/Variant.h"

namespace ambrel::persist {

struct FontAttribute {
    const char16_t* key;   // property-bag key: "Font" + the attribute's name
    int32_t dispId;        // the standard font's dispatch id
    host::VarType type;    // what a copied or saved value is converted to
};

inline constexpr std::array<FontAttribute, 8> kFontAttributes{{
    {u"FontBold", host::kFontBold, host::VarType::Bool},
    {u"FontCharset", host::kFontCharset, host::VarType::I2},
    {u"FontItalic", host::kFontItalic, host::VarType::Bool},
    {u"FontName", host::kFontName, host::VarType::Bstr},
    {u"FontSize", host::kFontSize, host::VarType::Cy},
    {u"FontStrikethrough", host::kFontStrikethrough, host::VarType::Bool},
    {u"FontUnderline", host::kFontUnderline, host::VarType::Bool},
    {u"FontWeight", host::kFontWeight, host::VarType::I2},
}};

// A font's eight attributes as it returns them, in the order above: two fonts that give
// equal values print and measure alike.
inline std::array<host::Variant, 8> AttributeValues(host::StdFont& font) {
    std::array<host::Variant, 8> values;
    for (size_t i = 0; i < kFontAttributes.size(); ++i)
        values[i] = font.GetProperty(kFontAttributes[i].dispId);
    return values;
}

}  // namespace ambrel::persist
