#include <gtest/gtest.h>

#include <functional>

#include "support/ControlRig.h"

using namespace ambrel;
using ambrel::test::ControlRig;

namespace {

// Line n of a history is n characters long, so the picture tells which line is where.
std::u16string LineNo(int n) { return std::u16string(static_cast<size_t>(n), u'l'); }

struct Window {
    int32_t min, max, value;
};

TEST(HistoryWindow, ScrollPositionAndPictureFollowTheRulesOfEachPush) {
    struct Case {
        const char* name;
        int32_t numLines;  // the limit while the history is filled
        int lines;         // lines 1..n added
        int32_t scrollTo;  // 0: leave the view on the newest line
        std::function<void(AmbrelBox&)> act;
        Window after;
        int bottomLine;  // the line whose last row is on the bottom edge; 0: blank
    };
    const auto add = [](int n) { return [n](AmbrelBox& b) { b.AddLine(LineNo(n)); }; };
    const auto limit = [](int32_t n) { return [n](AmbrelBox& b) { int32_t v = n; b.SetNumLines(v); }; };
    const std::vector<Case> cases = {
        {"first line", 20, 0, 0, add(1), {1, 1, 1}, 1},
        {"full, newest showing", 5, 5, 0, add(6), {1, 5, 5}, 6},
        {"scrolled back, not full", 20, 5, 3, add(6), {1, 6, 3}, 3},
        {"scrolled back, full", 5, 5, 3, add(6), {1, 5, 2}, 3},
        {"scrolled back to 1, full", 5, 5, 1, add(6), {1, 5, 1}, 2},
        {"NumLines 1 with Value 5", 20, 5, 0, limit(1), {1, 1, 1}, 5},
        {"NumLines 10 with Value 15", 20, 20, 15, limit(10), {1, 10, 9}, 19},
        {"NumLines on an empty history", 20, 0, 0, limit(7), {1, 0, 0}, 0},
        {"Clear, then AddLine", 20, 5, 2, [](AmbrelBox& b) { b.Clear(); b.AddLine(LineNo(4)); },
         {1, 1, 1}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlRig rig;
        rig.Resize(400, 100);
        if (int32_t n = c.numLines; n != 20) rig.box->SetNumLines(n);
        for (int i = 1; i <= c.lines; ++i) rig.box->AddLine(LineNo(i));
        if (c.scrollTo) rig.host.UserScrollTo(c.scrollTo);
        c.act(*rig.box);
        auto& vPos = rig.host.ScrollBar();
        EXPECT_EQ(vPos.Min(), c.after.min);
        EXPECT_EQ(vPos.Max(), c.after.max);
        EXPECT_EQ(vPos.Value(), c.after.value);
        EXPECT_EQ(rig.Rows()[0], std::string(static_cast<size_t>(c.bottomLine), 'x'));
        EXPECT_TRUE(rig.host.Errors().empty());
    }
}

TEST(HistoryWindow, APushDrawsOnceWhateverItDoesToTheScrollBarWhileAUserScrollDrawsAtOnce) {
    ControlRig rig;
    rig.Resize(400, 100);
    int32_t five = 5;
    rig.box->SetNumLines(five);
    for (int i = 1; i <= 5; ++i) rig.box->AddLine(LineNo(i));
    rig.host.UserScrollTo(3);  // the user's move redraws by itself
    EXPECT_EQ(rig.Rows()[0], std::string(3, 'x'));
    const auto blits = rig.host.Gdi().BlitCount();
    rig.box->AddLine(LineNo(6));  // full and scrolled back: Value goes 3 -> 2
    EXPECT_EQ(rig.host.ScrollBar().Value(), 2);
    EXPECT_EQ(rig.host.Gdi().BlitCount(), blits + 1);
    EXPECT_EQ(rig.Rows()[0], std::string(3, 'x'));
    rig.host.UserScrollTo(5);
    EXPECT_EQ(rig.host.Gdi().BlitCount(), blits + 2);
    EXPECT_EQ(rig.Rows()[0], std::string(6, 'x'));
}

TEST(HistoryWindow, ClearKeepsTheScrollBarAndShowsAnEmptyView) {
    ControlRig rig;
    rig.Resize();
    for (int i = 1; i <= 4; ++i) rig.box->AddLine(LineNo(i));
    rig.host.UserScrollTo(2);
    rig.box->Clear();
    auto& vPos = rig.host.ScrollBar();
    EXPECT_EQ(vPos.Max(), 4);
    EXPECT_EQ(vPos.Value(), 2);
    EXPECT_TRUE(rig.DisplayIsBlank());
    rig.host.UserScrollTo(4);
    EXPECT_TRUE(rig.DisplayIsBlank());
}

TEST(HistoryWindow, AnEmptyLineTakesOneEmptyRow) {
    ControlRig rig;
    rig.Resize();
    rig.box->AddLine(u"ab");
    rig.box->AddLine(u"");
    EXPECT_EQ(rig.Rows(), (std::vector<std::string>{"", "xx", "", "", ""}));
    EXPECT_EQ(rig.Lines().Item(1).RowCount(), 1);
}

TEST(HistoryWindow, LockedAddLineQueuesAndChangesNeitherHistoryNorScrollBar) {
    ControlRig rig;
    rig.Resize();
    rig.box->AddLine(u"shown");
    auto before = rig.Rows();
    host::Variant locked = host::Variant::Bool(true);
    rig.box->SetLockDisplay(locked);
    rig.box->AddLine(u"queued 1");
    rig.box->AddLine(u"queued 2");
    EXPECT_EQ(rig.Lines().Count(), 1);
    EXPECT_EQ(rig.host.ScrollBar().Max(), 1);
    EXPECT_EQ(rig.host.ScrollBar().Value(), 1);
    EXPECT_EQ(rig.Rows(), before);
    auto& pending = AmbrelBoxProbe::HistoryOf(*rig.box).Pending();
    ASSERT_EQ(pending.Count(), 2);
    EXPECT_EQ(pending.Item(1), u"queued 1");
    EXPECT_EQ(pending.Item(2), u"queued 2");

}

// Line n spells n in binary, '#' for 1 and ' ' for 0, closed by a '#': the bottom row
// of the picture tells which line is there at any count.
std::u16string Numbered(int32_t n) {
    std::u16string s;
    for (int bit = 20; bit >= 0; --bit)
        if (n >> bit || !s.empty()) s += (n >> bit) & 1 ? u'#' : u' ';
    return s + u'#';
}

// The line number the bottom row shows; 0 when it is blank.
int32_t BottomLine(ControlRig& rig) {
    const std::string row = rig.Rows()[0];
    if (row.empty()) return 0;
    int32_t n = 0;
    for (size_t i = 0; i + 1 < row.size(); ++i) n = n * 2 + (row[i] == 'x' ? 1 : 0);
    return n;
}

// Lines 1..count with the newest at the bottom under a limit of count. All but the last
// go into the store directly (a million pushes drawn one by one are slow); the last comes
// through AddLine after the user moved to the newest line, so vPos is the control's own.
void FillHistory(ControlRig& rig, int32_t count) {
    clsLines& lines = rig.Lines();
    for (int32_t n = 1; n < count; ++n) lines.Add(Numbered(n));
    int32_t limit = count;
    rig.box->SetNumLines(limit);
    rig.host.UserScrollTo(count - 1);
    rig.box->AddLine(Numbered(count));
}

TEST(HistoryWindow, EveryRuleHoldsAtCountsBeyondSixteenBits) {
    for (const int32_t count : {32767, 32768, 65535, 65536, 1000000}) {
        SCOPED_TRACE(count);
        ControlRig rig;
        rig.Resize(317, 40);  // 30 characters, two rows
        FillHistory(rig, count);
        auto& vPos = rig.host.ScrollBar();
        const auto expect = [&](int32_t max, int32_t value, int32_t bottom, const char* what) {
            SCOPED_TRACE(what);
            EXPECT_EQ(vPos.Min(), 1);
            EXPECT_EQ(vPos.Max(), max);
            EXPECT_EQ(vPos.Value(), value);
            EXPECT_EQ(BottomLine(rig), bottom);
            EXPECT_EQ(rig.Lines().Count(), max);
        };
        expect(count, count, count, "the last line followed");
        rig.box->AddLine(Numbered(count + 1));  // full: line 1 goes
        expect(count, count, count + 1, "full, newest showing");

        // Value v shows the line v places above the oldest, here line v + 1.
        rig.host.UserScrollTo(1);
        expect(count, 1, 2, "the thumb at the top");
        const int32_t middle = count / 2;
        rig.host.UserScrollTo(middle);
        expect(count, middle, middle + 1, "the thumb in the middle");
        rig.box->AddLine(Numbered(count + 2));  // full and held back: Value down by one
        expect(count, middle - 1, middle + 1, "full, scrolled back");

        int32_t wider = count + 10;
        rig.box->SetNumLines(wider);  // nothing trimmed: the view stays
        expect(count, middle - 1, middle + 1, "a wider limit");
        rig.box->AddLine(Numbered(count + 3));
        expect(count + 1, middle - 1, middle + 1, "not full, scrolled back");

        // Lines 4..count + 3 are left; a limit of a quarter keeps the newest of them and
        // moves Value into the new range, then one down for the trim.
        int32_t quarter = count / 4;
        rig.box->SetNumLines(quarter);
        expect(quarter, quarter - 1, count + 3 - 1, "a narrower limit, scrolled back");
        rig.host.UserScrollTo(quarter);
        expect(quarter, quarter, count + 3, "the thumb at the bottom");
        int32_t ten = 10;
        rig.box->SetNumLines(ten);
        expect(10, 10, count + 3, "a narrower limit, newest showing");
        EXPECT_TRUE(rig.host.Errors().empty());
    }
}

TEST(HistoryWindow, ARangeOfAnyLengthIsReachedByTheWheelFromEitherEnd) {
    ControlRig rig;
    rig.Resize(317, 40);
    FillHistory(rig, 100000);
    rig.host.UserScrollTo(3);
    rig.host.DeliverMouseWheel(3 * 120, 1);  // three lines back from 3: the oldest
    EXPECT_EQ(rig.host.ScrollBar().Value(), 1);
    EXPECT_EQ(BottomLine(rig), 1);
    rig.host.UserScrollTo(99990);
    rig.host.DeliverMouseWheel(-120, -1);  // a page towards the newest: the end
    EXPECT_EQ(rig.host.ScrollBar().Value(), 100000);
    EXPECT_EQ(BottomLine(rig), 100000);
}

TEST(HistoryWindow, LimitsBelowOneFromStoredDataEmptyTheHistoryOrRaiseTheIndexError) {
    ControlRig rig;
    rig.Resize();
    rig.box->AddLine(u"a");
    AmbrelBoxProbe::HistoryOf(*rig.box).NumLines() = 0;
    rig.box->AddLine(u"b");
    EXPECT_EQ(rig.Lines().Count(), 0);
    EXPECT_TRUE(rig.DisplayIsBlank());

    AmbrelBoxProbe::HistoryOf(*rig.box).NumLines() = -1;
    const int32_t maxBefore = rig.host.ScrollBar().Max();
    EXPECT_EQ(test::ErrorOf([&] { rig.box->AddLine(u"c"); }), 9);
    EXPECT_EQ(rig.Lines().Count(), 0);
    EXPECT_EQ(rig.host.ScrollBar().Max(), maxBefore);  // failed before step 4
}

}  // namespace
