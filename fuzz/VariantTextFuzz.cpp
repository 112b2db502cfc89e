// Any text converts to every scalar type or raises a run-time error, never anything
// else; an integer or Boolean that converted reads back unchanged from its own text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/Variant.h"

using namespace ambrel::host;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const Variant in = Variant::Bstr(text);
    for (VarType to : {VarType::I2, VarType::I4, VarType::UI1, VarType::R4, VarType::R8,
                       VarType::Cy, VarType::Date, VarType::Bool, VarType::Bstr}) {
        try {
            const Variant out = ChangeType(in, to);
            if (out.Type() != to) std::abort();
            if (to == VarType::I2 || to == VarType::I4 || to == VarType::UI1 || to == VarType::Bool) {
                if (!(ChangeType(ChangeType(out, VarType::Bstr), to) == out)) std::abort();
            }
            ChangeType(out, VarType::Bstr);  // every converted value has a text form
        } catch (const RuntimeError&) {
        }
    }
    return 0;
}
