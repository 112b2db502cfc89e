#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "control/AccessibleLines.h"
#include "support/ControlRig.h"

using namespace ambrel;
using ambrel::test::ControlRig;
using ambrel::test::ErrorOf;

namespace {

std::u16string LineNo(int n) { return u"line " + std::u16string(static_cast<size_t>(n), u'l'); }

// The thirty lines, the list recording its change reports.
struct ListRig {
    ListRig() {
        rig.ShowThirtyLines(LineNo);
        rig.host.RecordListChanges(true);
    }
    host::AccessibleList& List() { return *rig.host.List(); }
    std::optional<host::ScaleRect> InView(int32_t child) {
        host::ScaleRect r;
        if (!List().ChildInView(child, r)) return std::nullopt;
        return r;
    }
    ControlRig rig;
};

void ExpectRect(const std::optional<host::ScaleRect>& r, float top, float bottom) {
    ASSERT_TRUE(r.has_value());
    EXPECT_FLOAT_EQ(r->left, 0);
    EXPECT_FLOAT_EQ(r->right, 383);
    EXPECT_FLOAT_EQ(r->top, top);
    EXPECT_FLOAT_EQ(r->bottom, bottom);
}

TEST(AccessibleLines, ChildrenAreTheHistoryOldestFirstWithWholeTextsAndTheirRowsOnScreen) {
    ListRig w;
    EXPECT_EQ(w.rig.host.List(), static_cast<host::AccessibleList*>(w.rig.box.get()));
    host::AccessibleList& list = w.List();
    EXPECT_EQ(list.ChildCount(), 30);
    EXPECT_EQ(list.ChildName(1), LineNo(1));
    EXPECT_EQ(list.ChildName(30), LineNo(30));
    for (int32_t bad : {0, 31, -1})
        EXPECT_EQ(ErrorOf([&] { (void)list.ChildName(bad); }), 9) << bad;

    ExpectRect(w.InView(30), 80, 100);
    ExpectRect(w.InView(26), 0, 20);
    EXPECT_FALSE(w.InView(25));
    EXPECT_FALSE(w.InView(0));
    EXPECT_FALSE(w.InView(31));
    EXPECT_EQ(list.ChildAt(5, 85), 30);
    EXPECT_EQ(list.ChildAt(382, 1), 26);
    EXPECT_EQ(list.ChildAt(390, 85), 0) << "the scroll bar's strip";
    EXPECT_EQ(list.ChildAt(5, 100), 0);
    EXPECT_EQ(list.ChildAt(-1, 50), 0);

    w.rig.host.UserScrollTo(10);  // the view moved: line 10 at the bottom
    ExpectRect(w.InView(10), 80, 100);
    EXPECT_FALSE(w.InView(30));
    EXPECT_FALSE(w.InView(11));
    EXPECT_EQ(list.ChildAt(5, 5), 6);

    // A line of three rows: one child named with the whole line, its rows cut to the
    // display where they rise above it.
    w.rig.host.UserScrollTo(30);
    const std::u16string longLine(100, u'w');  // 38 to a row of 383
    w.rig.box->AddLine(longLine);
    EXPECT_EQ(list.ChildName(31), longLine);
    ExpectRect(w.InView(31), 40, 100);
    for (int i = 0; i < 4; ++i) w.rig.box->AddLine(LineNo(i));
    ExpectRect(w.InView(31), 0, 20);  // two of its rows above the top edge
    EXPECT_FALSE(w.InView(30));
    EXPECT_EQ(list.ChildAt(5, 10), 31);
}

TEST(AccessibleLines, EveryPushThatChangesTheListIsReportedQueuedLinesOnlyWhenPushed) {
    using host::ListChange;
    ListRig w;
    auto& changes = w.rig.host.ListChanges();
    w.rig.box->AddLine(u"a");
    EXPECT_EQ(changes, std::vector<ListChange>({{0, 1, false}}));

    changes.clear();
    int32_t limit = 31;
    w.rig.box->SetNumLines(limit);  // unchanged: nothing to tell
    limit = 28;
    w.rig.box->SetNumLines(limit);
    w.rig.box->AddLine(u"b");  // full: the oldest goes
    EXPECT_EQ(changes, std::vector<ListChange>({{3, 0, false}, {1, 1, false}}));

    changes.clear();
    w.rig.host.DeliverMouseDown(1, 0, 5, 90);  // a drag: lines queue
    w.rig.box->AddLine(u"c");
    w.rig.box->AddLine(u"d");
    EXPECT_TRUE(changes.empty());
    w.rig.host.DeliverMouseUp(1, 0, 5, 90);  // the queue goes in as one change
    EXPECT_EQ(changes, std::vector<ListChange>({{2, 2, false}}));
    EXPECT_EQ(w.List().ChildName(28), u"d");

    // A batch larger than the history: the lines it added and trimmed again were never
    // children. So is a line a limit of 0 takes out at once.
    changes.clear();
    host::Variant lock = host::Variant::Bool(true), open = host::Variant::Bool(false);
    w.rig.box->SetLockDisplay(lock);
    for (int i = 0; i < 40; ++i) w.rig.box->AddLine(LineNo(i));
    w.rig.box->SetLockDisplay(open);
    EXPECT_EQ(changes, std::vector<ListChange>({{28, 28, false}}));
    EXPECT_EQ(w.List().ChildName(1), LineNo(12));

    changes.clear();
    w.rig.box->Clear();
    EXPECT_EQ(changes, std::vector<ListChange>({{0, 0, true}}));
    EXPECT_EQ(w.List().ChildCount(), 0);
    EXPECT_TRUE(w.rig.host.Errors().empty());
}

TEST(AccessibleLines, APushThatFailsHalfWayStillReportsTheLineItKept) {
    test::RigOptions wide;
    wide.charWidthPx = 1.5e9f;  // two characters side by side overflow the wrap's sum
    ControlRig rig(wide);
    rig.Resize(400, 100);
    rig.box->AddLine(u"x");
    rig.host.RecordListChanges(true);
    EXPECT_EQ(ErrorOf([&] { rig.box->AddLine(u"over"); }), 6);  // the drawing pass's overflow
    EXPECT_EQ(rig.host.ListChanges(), std::vector<host::ListChange>({{0, 1, false}}));
    EXPECT_EQ(rig.host.List()->ChildName(2), u"over");
}

TEST(AccessibleLines, TheControlRegistersItsListForItsLifeOnly) {
    ControlRig rig;
    ASSERT_NE(rig.host.List(), nullptr);
    rig.box.reset();
    EXPECT_EQ(rig.host.List(), nullptr);
}

TEST(AccessibleLines, ChildNumbersAndRowRectangles) {
    EXPECT_EQ(RecordOfChild(1, 30), 30);
    EXPECT_EQ(RecordOfChild(30, 30), 1);
    EXPECT_EQ(RecordOfChild(0, 30), 0);
    EXPECT_EQ(RecordOfChild(31, 30), 0);
    EXPECT_EQ(ChildOfRecord(RecordOfChild(7, 30), 30), 7);
    const host::ScaleRect r = RowsOnDisplay(-30, 3, 20, -5, 100);  // strip wider than the display
    EXPECT_FLOAT_EQ(r.top, 0);
    EXPECT_FLOAT_EQ(r.bottom, 30);
    EXPECT_FLOAT_EQ(r.right, 0);
}

}  // namespace
