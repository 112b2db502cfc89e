/*
 * Checks the in-memory property bag on its own: values come back with their exact type, reads and
 * writes are logged, and a write can be made to fail.
 */
#include <gtest/gtest.h>

#include "host/headless/MapPropertyBag.h"

using namespace ambrel::host;

namespace {

TEST(MapPropertyBag, ReadGivesTheStoredVariantWithItsTypeOrTheDefault) {
    MapPropertyBag bag;
    EXPECT_TRUE(bag.Read(u"NumLines", Variant::I2(20)) == Variant::I2(20));
    bag.Write(u"NumLines", Variant::I4(20), Variant::I2(20));
    // The number is 20 on both sides, so only the type tells the stored value from the default.
    EXPECT_TRUE(bag.Read(u"NumLines", Variant::I2(20)) == Variant::I4(20));
    EXPECT_TRUE(bag.Items().at(u"NumLines").defaultValue == Variant::I2(20));
    EXPECT_TRUE(bag.Read(u"numlines", Variant::I2(5)) == Variant::I2(5));  // keys are exact
    EXPECT_EQ(bag.ReadLog().size(), 3u);
    EXPECT_EQ(bag.WriteLog(), std::vector<std::u16string>{u"NumLines"});
}

TEST(MapPropertyBag, HoldsHostileValuesAndFailsAWriteOnRequest) {
    MapPropertyBag bag;
    bag.Set(u"A", Variant::ArrayOf(VarType::I4));
    bag.SetByRef(u"R", Variant::Bstr(u"9"));
    EXPECT_TRUE(bag.Read(u"A", Variant()) == Variant::ArrayOf(VarType::I4));
    EXPECT_EQ(ToI4(bag.Read(u"R", Variant())), 9);

    // The refused write must leave nothing behind, hence the Get before the second attempt.
    bag.FailWriteOf(u"B");
    EXPECT_THROW(bag.Write(u"B", Variant::I4(1), Variant()), RuntimeError);
    EXPECT_FALSE(bag.Get(u"B").has_value());
    bag.Write(u"B", Variant::I4(1), Variant());  // fails only once
    EXPECT_TRUE(*bag.Get(u"B") == Variant::I4(1));
}

}  // namespace
