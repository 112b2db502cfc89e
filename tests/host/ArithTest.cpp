/*
 * Checks that numeric conversions and 32-bit arithmetic raise an error instead of wrapping, and
 * that a one-based list keeps its order and refuses bad positions. ErrorOf runs a lambda and gives
 * the number of the error it raised, here 6 for overflow and 9 for a position out of range.
 */
#include <gtest/gtest.h>

#include "host/Arith.h"
#include "host/Collection.h"
#include "support/ErrorOf.h"

using namespace ambrel::host;
using ambrel::test::ErrorOf;

namespace {

TEST(Arith, ConversionsRoundHalfToEvenAndRaiseOverflowOutOfRange) {
    struct Case { double in; int32_t out; };
    for (Case c : {Case{22.5, 22}, {23.5, 24}, {-22.5, -22}, {-23.5, -24}, {0.49, 0}, {2.51, 3},
                   {2147483647.4, 2147483647}, {-2147483648.0, INT32_MIN}}) {
        EXPECT_EQ(ToLong(c.in), c.out) << c.in;
    }
    // The tie rounds to the even 2147483648, one past INT32_MAX, so the range applies to the
    // rounded value.
    EXPECT_EQ(ErrorOf([] { ToLong(2147483647.5); }), 6);
    EXPECT_EQ(ErrorOf([] { ToLong(-2147483648.6); }), 6);
    EXPECT_EQ(ToInteger(32767.4), 32767);
    EXPECT_EQ(ToInteger(-32768.5), -32768);
    EXPECT_EQ(ErrorOf([] { ToInteger(32767.5); }), 6);
}

TEST(Arith, CheckedOperationsRaiseOverflowInsteadOfWrapping) {
    EXPECT_EQ(CheckedAdd(INT32_MAX - 1, 1), INT32_MAX);
    EXPECT_EQ(ErrorOf([] { CheckedAdd(INT32_MAX, 1); }), 6);
    EXPECT_EQ(ErrorOf([] { CheckedSub(INT32_MIN, 1); }), 6);
    EXPECT_EQ(ErrorOf([] { CheckedMul(65536, 32768); }), 6);
    EXPECT_EQ(CheckedMul(-65536, 32768), INT32_MIN);
}

TEST(Collection, IsOneBasedAndRefusesIndexesOutsideTheRange) {
    Collection<int> c;
    EXPECT_EQ(ErrorOf([&] { c.Item(1); }), 9);
    c.Add(10);
    c.Add(30);
    c.AddBefore(20, 2);
    c.AddBefore(5, 1);
    EXPECT_EQ(c.Count(), 4);
    EXPECT_EQ((std::vector<int>(c.begin(), c.end())), (std::vector<int>{5, 10, 20, 30}));
    EXPECT_EQ(ErrorOf([&] { c.Item(0); }), 9);
    EXPECT_EQ(ErrorOf([&] { c.Remove(5); }), 9);
    // The last item goes first, so position 1 still means 5.
    c.Remove(4);
    c.Remove(1);
    EXPECT_EQ((std::vector<int>(c.begin(), c.end())), (std::vector<int>{10, 20}));
    // With two items, position 3 is refused: appending needs Add.
    EXPECT_EQ(ErrorOf([&] { c.AddBefore(1, 3); }), 9);
    EXPECT_EQ(c.Count(), 2);
}

}  // namespace
