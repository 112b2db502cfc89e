/*
 * Checks a list of strings that is filled by splitting a text at a delimiter or by single adds.
 * Splitting appends to what the list holds, keeps empty pieces and matches the delimiter exactly;
 * an empty delimiter is refused with the list unchanged. Indexes run from 1 to Count(), and others
 * raise a RuntimeError.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/Errors.h"
#include "store/clsStringCollection.h"

using ambrel::clsStringCollection;
using ambrel::host::ErrorNumber;
using ambrel::host::RuntimeError;

namespace {

std::vector<std::u16string> Pieces(const clsStringCollection& list) {
    return {list.begin(), list.end()};
}

TEST(clsStringCollection, SplitIntoCutsAtEveryCrLfKeepingEmptyPieces) {
    struct Case {
        std::u16string in;
        std::vector<std::u16string> pieces;
    };
    const Case cases[] = {
        {u"plain text", {u"plain text"}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"", {u""}},
        {u"a\r\n", {u"a", u""}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
        {u"\r\n\r\n", {u"", u"", u""}},
        {u"x\ry\nz", {u"x\ry\nz"}},      // a lone CR or LF is not a delimiter
        {u"\n\r\n\r", {u"\n", u"\r"}},   // nor is LF CR
    };
    for (const Case& c : cases) {
        // A fresh list for each case, since SplitInto appends and the pieces of the last case
        // would still be there.
        clsStringCollection list;
        list.SplitInto(c.in, u"\r\n");
        EXPECT_EQ(Pieces(list), c.pieces);
        EXPECT_EQ(list.Count(), static_cast<int32_t>(c.pieces.size()));
    }
}

TEST(clsStringCollection, SplitIntoAppendsAfterWhatTheListHolds) {
    clsStringCollection list;
    list.SplitInto(u"a\r\nb", u"\r\n");
    list.SplitInto(u"c", u"\r\n");
    EXPECT_EQ(Pieces(list), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    list.Clear();
    list.SplitInto(u"d", u"\r\n");
    EXPECT_EQ(Pieces(list), (std::vector<std::u16string>{u"d"}));
}

TEST(clsStringCollection, SplitIntoComparesCaseSensitivelyWithLongDelimiters) {
    clsStringCollection list;
    list.SplitInto(u"oneXYtwoxythreeXY", u"XY");
    // The lower-case 'xy' is not cut, and the 'XY' at the very end leaves an empty third piece: n
    // delimiters always give n + 1 pieces.
    EXPECT_EQ(Pieces(list), (std::vector<std::u16string>{u"one", u"twoxythree", u""}));
}

TEST(clsStringCollection, EmptyDelimiterRaisesInvalidProcedureCallAndKeepsTheList) {
    clsStringCollection list;
    list.Add(u"kept");
    try {
        list.SplitInto(u"abc", u"");
        FAIL() << "no error raised";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), ErrorNumber::InvalidProcedureCall);
    }
    // The refused split neither clears the list nor adds 'abc' as a piece of its own.
    EXPECT_EQ(Pieces(list), (std::vector<std::u16string>{u"kept"}));
}

TEST(clsStringCollection, AddReturnsItsArgumentAndItemRefusesIndexesOutsideTheList) {
    clsStringCollection list;
    EXPECT_EQ(list.Add(u"first"), u"first");
    EXPECT_EQ(list.Add(u"second"), u"second");
    EXPECT_EQ(list.Item(list.Count()), u"second");
    list.Remove(1);
    EXPECT_EQ(Pieces(list), (std::vector<std::u16string>{u"second"}));
    // One string is left after the Remove, so 2, a valid index just before, is now the first one
    // past the end; 0 is outside because counting starts at 1.
    for (int32_t bad : {0, 2, -1}) {
        try {
            (void)list.Item(bad);
            ADD_FAILURE() << "Item(" << bad << ") raised nothing";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), ErrorNumber::SubscriptOutOfRange);
        }
        EXPECT_THROW(list.Remove(bad), RuntimeError);
    }
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
