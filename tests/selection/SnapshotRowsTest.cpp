// The row snapshot on a control of the headless run time: the rows the walk reaches,
// bottom row first, with every row of the last line taken.
#include <gtest/gtest.h>

#include "support/ControlRig.h"
#include "store/clsLine.h"

using namespace ambrel;
using namespace ambrel::test;

namespace {

// A rig 1000 twips high with rows of 200, one twip to the pixel.
RigOptions TallRig() {
    RigOptions o;
    o.host.scaleHeight = 1000;
    o.rowHeightPx = 200;
    return o;
}

// Puts lines with exactly these rows into the history, newest line first, as if they
// had been wrapped for the current generation.
struct LineRows {
    std::u16string broken;
    int32_t numLines;
};
void SetHistory(ControlRig& rig, const std::vector<LineRows>& newestFirst) {
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) rig.box->AddLine(u"-");
    for (size_t i = 0; i < newestFirst.size(); ++i) {
        clsLine& line = rig.Lines().Item(static_cast<int32_t>(i + 1));
        line.SetBrokenLine(newestFirst[i].broken);
        line.SetRowCount(newestFirst[i].numLines);
        line.SetLastCalc(rig.CalcGen());
    }
}

std::vector<std::u16string> Snapshot(ControlRig& rig) {
    auto& rows = AmbrelBoxProbe::DragOf(*rig.box).Snapshot();
    rows = std::make_unique<host::Collection<std::u16string>>();
    AmbrelBoxProbe::DragOf(*rig.box).SnapshotRows();
    std::vector<std::u16string> out(rows->begin(), rows->end());
    rows.reset();
    return out;
}

TEST(SnapshotRows, ListsTheShownRowsBottomFirstAndStopsAboveTheTop) {
    ControlRig rig(TallRig());
    rig.Resize();
    SetHistory(rig, {{u"a1\r\na2", 2}, {u"b1", 1}, {u"c1\r\nc2\r\nc3", 3}, {u"d1", 1}});
    // c1 lies in the band from -200 to 0, above the top edge, and is listed all the
    // same; d1 would lie wholly above it and stops the walk.
    EXPECT_EQ(Snapshot(rig), (std::vector<std::u16string>{u"a2", u"a1", u"b1", u"c3", u"c2", u"c1"}));
    rig.host.UserScrollTo(3);  // skip count 1: A is hidden
    EXPECT_EQ(Snapshot(rig), (std::vector<std::u16string>{u"b1", u"c3", u"c2", u"c1", u"d1"}));
}

TEST(SnapshotRows, ALineWithItsOwnCrLfListsMoreRowsThanItsRowCountMovesTheWalk) {
    ControlRig rig(TallRig());
    rig.Resize();
    // The newest line counts one row but holds two; the walk moves by one row for it,
    // so four more lines still fit below the top edge.
    SetHistory(rig, {{u"p\r\nq", 1}, {u"r", 1}, {u"s", 1}, {u"t", 1}, {u"u", 1}, {u"v", 1}});
    EXPECT_EQ(Snapshot(rig), (std::vector<std::u16string>{u"q", u"p", u"r", u"s", u"t", u"u"}));
}

TEST(SnapshotRows, WrapsStaleLinesFirstAndGivesAnEmptyLineOneEmptyRow) {
    ControlRig rig;  // 200 twips of text width: 20 characters of 10
    rig.Resize();
    rig.box->AddLine(u"");
    rig.box->AddLine(u"aaaa bbbb cccc dddd eeee");
    int32_t margin = 15;
    rig.box->SetMaxMargin(margin);  // a new generation: both lines are stale again
    const std::vector<std::u16string> rows = Snapshot(rig);
    // The newest line's rows come first, its last row lowest; joined top down they give
    // its text back. The older, empty line is one empty row on top.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows.back(), u"");
    std::u16string joined;
    for (size_t i = rows.size() - 1; i-- > 0;) joined += rows[i];
    EXPECT_EQ(joined, u"aaaa bbbb cccc dddd eeee");
    EXPECT_EQ(static_cast<size_t>(rig.Lines().Item(1).RowCount()), rows.size() - 1);
    EXPECT_EQ(rig.Lines().Item(1).LastCalc(), rig.CalcGen());
    EXPECT_EQ(rig.Lines().Item(2).LastCalc(), rig.CalcGen());
}

}  // namespace
