/*
 * Runs every row of the shared conversion table through ChangeType and checks either the value or
 * the error, then covers NaN, by-reference variants and equality on their own. Describe and
 * RunTimeNumberOf serve the table test alone: the first makes its messages readable, the second
 * maps a failure code to the error number expected beside it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/Variant.h"
#include "host/VariantCases.h"

using namespace ambrel::host;

namespace {

// Bool shares the I2 case, so True shows as -1, and Date shares the R8 case and shows as a day
// number. Types without a case here, such as Empty, Null and arrays, give only the type number.
std::string Describe(const Variant& v) {
    std::string s = "vt " + std::to_string(static_cast<int>(v.Type()));
    switch (v.Type()) {
        case VarType::I2:
        case VarType::Bool: s += " " + std::to_string(v.AsI2()); break;
        case VarType::I4: s += " " + std::to_string(v.AsI4()); break;
        case VarType::UI1: s += " " + std::to_string(v.AsUI1()); break;
        case VarType::R4: s += " " + std::to_string(v.AsR4()); break;
        case VarType::R8:
        case VarType::Date: s += " " + std::to_string(v.AsR8()); break;
        case VarType::Cy: s += " cy " + std::to_string(v.AsCy().int64); break;
        // Each UTF-16 unit is cut to a char, which is enough for a message but garbles text such
        // as the ideographic space.
        case VarType::Bstr: s += " \"" + std::string(v.AsBstr().begin(), v.AsBstr().end()) + "\""; break;
        default: break;
    }
    return s;
}

// The run-time error number a host reports for each automation failure.
ErrorNumber RunTimeNumberOf(uint32_t hresult) {
    switch (hresult) {
        case kDispEOverflow: return ErrorNumber::Overflow;
        case kDispEBadVarType: return ErrorNumber::UnsupportedAutomationType;
        case kEInvalidArg: return ErrorNumber::InvalidProcedureCall;
        default: return ErrorNumber::TypeMismatch;
    }
}

TEST(Variant, ConvertsEveryCaseOfTheSharedTableAsTheAutomationRules) {
    int index = 0;
    for (const auto& c : ambrel::testing::VariantCases()) {
        SCOPED_TRACE("case " + std::to_string(index++) + ": " + Describe(c.in) + " to vt " +
                     std::to_string(static_cast<int>(c.to)));
        try {
            Variant got = ChangeType(c.in, c.to);
            EXPECT_EQ(c.hresult, 0u) << "converted to " << Describe(got);
            // A failing row holds Empty as a filler, which must not be compared.
            if (c.hresult == 0) {
                EXPECT_TRUE(got == c.expected) << Describe(got);
            }
        } catch (const RuntimeError& e) {
            // For a row that should convert, hresult is 0, so a failure code raised here fails the
            // test too.
            EXPECT_EQ(e.HResult(), c.hresult) << e.what();
            EXPECT_EQ(e.Number(), RunTimeNumberOf(c.hresult));
        }
    }
}

// oleaut32 turns a NaN into whatever its float-to-integer instruction leaves (I4 gives
// 2147483647, I2 -1) and accepts it as a date; here a NaN is no number of either kind.
TEST(Variant, NotANumberOverflowsIntegersCurrencyAndDates) {
    const Variant nan = Variant::R8(std::nan(""));
    for (VarType to : {VarType::I2, VarType::I4, VarType::UI1, VarType::Cy, VarType::Date}) {
        try {
            ChangeType(nan, to);
            ADD_FAILURE() << "converted to vt " << static_cast<int>(to);
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.HResult(), kDispEOverflow);
        }
    }
}

TEST(Variant, ByReferenceVariantConvertsWhatItRefersTo) {
    Variant target = Variant::Bstr(u"12");
    Variant ref = Variant::RefTo(&target);
    EXPECT_TRUE(ref.IsByRef());
    EXPECT_EQ(ToI4(ref), 12);
    EXPECT_EQ(&ref.Deref(), &target);
    // Retyping the target after the reference was made shows that the reference reads it at the
    // time of use.
    target = Variant::Bool(true);
    EXPECT_TRUE(ToBool(ref));
    EXPECT_TRUE(ChangeType(ref, VarType::Bool) == Variant::Bool(true));
}

TEST(Variant, EqualityComparesTypeAndValue) {
    EXPECT_TRUE(Variant::I2(15) == Variant::I2(15));
    EXPECT_FALSE(Variant::I2(15) == Variant::I4(15));
    EXPECT_FALSE(Variant::Cy(Currency{82500}) == Variant::R8(8.25));
    EXPECT_FALSE(Variant::Bstr(u"a") == Variant::Bstr(u"b"));
    EXPECT_TRUE(Variant() == Variant());
    EXPECT_FALSE(Variant() == Variant::Null());
    EXPECT_TRUE(Variant::CyFromDouble(8.25) == Variant::Cy(Currency{82500}));
}

}  // namespace
