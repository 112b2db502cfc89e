#include <gtest/gtest.h>

#include <functional>

#include "control/ControlRig.h"

using namespace ambrel;
using ambrel::test::ControlRig;

namespace {

// Line n of a history is n characters long, so the picture tells which line is where.
std::u16string LineNo(int n) { return std::u16string(static_cast<size_t>(n), u'l'); }

struct Window {
    int16_t min, max, value;
};

TEST(HistoryWindow, ScrollPositionAndPictureFollowTheRulesOfEachPush) {
    struct Case {
        const char* name;
        int32_t numLines;  // the limit while the history is filled
        int lines;         // lines 1..n added
        int16_t scrollTo;  // 0: leave the view on the newest line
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
    EXPECT_EQ(rig.Lines().Item(1).NumLines(), 1);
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
    auto& pending = AmbrelBoxProbe::Pending(*rig.box);
    ASSERT_EQ(pending.Count(), 2);
    EXPECT_EQ(pending.Item(1), u"queued 1");
    EXPECT_EQ(pending.Item(2), u"queued 2");

}

TEST(HistoryWindow, MoreThan32767LinesRaisesOverflowAfterKeepingTheLine) {
    ControlRig rig;
    rig.Resize(217, 0);  // nothing to draw: the test is about the count
    int32_t limit = 40000;
    rig.box->SetNumLines(limit);
    for (int i = 0; i < 32767; ++i) rig.box->AddLine(u"x");
    auto& vPos = rig.host.ScrollBar();
    EXPECT_EQ(vPos.Value(), 32767);
    EXPECT_EQ(test::ErrorOf([&] { rig.box->AddLine(u"one too many"); }), 6);
    EXPECT_EQ(rig.Lines().Count(), 32768);
    EXPECT_EQ(rig.Lines().Item(1).Text(), u"one too many");
    EXPECT_EQ(vPos.Min(), 1);
    EXPECT_EQ(vPos.Max(), 32767);
    EXPECT_EQ(vPos.Value(), 32767);

    limit = 32767;  // trimming back into range mends it
    rig.box->SetNumLines(limit);
    EXPECT_EQ(rig.Lines().Count(), 32767);
    EXPECT_EQ(rig.Lines().Item(1).Text(), u"one too many");
}

TEST(HistoryWindow, LimitsBelowOneFromStoredDataEmptyTheHistoryOrRaiseTheIndexError) {
    ControlRig rig;
    rig.Resize();
    rig.box->AddLine(u"a");
    AmbrelBoxProbe::NumLines(*rig.box) = 0;
    rig.box->AddLine(u"b");
    EXPECT_EQ(rig.Lines().Count(), 0);
    EXPECT_TRUE(rig.DisplayIsBlank());

    AmbrelBoxProbe::NumLines(*rig.box) = -1;
    const int16_t maxBefore = rig.host.ScrollBar().Max();
    EXPECT_EQ(test::ErrorOf([&] { rig.box->AddLine(u"c"); }), 9);
    EXPECT_EQ(rig.Lines().Count(), 0);
    EXPECT_EQ(rig.host.ScrollBar().Max(), maxBefore);  // failed before step 4
}

}  // namespace
