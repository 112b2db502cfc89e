// Selection drags on a control of the headless run time: the lock states, the queue,
// StringSelected, the About form, and the highlight read back from the display's
// pixels. The default rig has one twip to the pixel, characters 10 wide and rows 20
// high on a display 100 high: row 1 is the band from y 80 to 100.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/ControlRig.h"
#include "support/AllocationLimit.h"
#include "support/InvertedPixels.h"
#include "host/headless/RegionSet.h"

using namespace ambrel;
using namespace ambrel::test;
using headless::PixelRect;
using headless::Rgb;

namespace {

struct DragRig : ControlRig {
    explicit DragRig(const RigOptions& o = {}) : ControlRig(o) { Resize(); }

    void Press(float x, float y, int16_t button = 1) { host.DeliverMouseDown(button, 0, x, y); }
    void Move(float x, float y) { host.DeliverMouseMove(1, 0, x, y); }
    void Release(float x, float y, int16_t button = 1) { host.DeliverMouseUp(button, 0, x, y); }

    Pixels Screen() { return host.DisplaySurface().Raster().Pixels(); }
    // What the display shows after a plain redraw of the current state.
    Pixels Redrawn() {
        host.DeliverPaint();
        return Screen();
    }
    bool Selecting() { return AmbrelBoxProbe::DragOf(*box).Selecting(); }
    // No drag state is left: not selecting, no snapshot, no region field, no live region.
    void ExpectIdle() {
        EXPECT_FALSE(Selecting());
        EXPECT_EQ(AmbrelBoxProbe::DragOf(*box).Snapshot(), nullptr);
        EXPECT_EQ(AmbrelBoxProbe::DragOf(*box).Region(), 0u);
        EXPECT_EQ(host.Gdi().LiveRegionCount(), 0);
    }
};

TEST(SelectionDrag, AClickRaisesTheCharacterUnderItAndInvertsOnlyItsCell) {
    DragRig rig;
    rig.box->AddLine(u"hello");
    const Pixels plain = rig.Screen();
    rig.Press(25, 90);  // row 1, cell [20, 30): the first l
    EXPECT_TRUE(rig.box->LockDisplay());
    EXPECT_EQ(Inverted(plain, rig.Screen(), 217), PointsOf({20, 80, 30, 100}));
    rig.Release(25, 90);
    EXPECT_EQ(rig.host.SelectedTexts(), (std::vector<std::u16string>{u"l"}));
    EXPECT_EQ(rig.Screen(), plain);
    EXPECT_FALSE(rig.box->LockDisplay());
    rig.ExpectIdle();
    EXPECT_TRUE(rig.host.Errors().empty());
}

TEST(SelectionDrag, TheTextFollowsTheReleasePositionAcrossRows) {
    DragRig rig;
    rig.box->AddLine(u"abc");   // row 2
    rig.box->AddLine(u"defg");  // row 1
    rig.Press(15, 70);          // b
    rig.Move(25, 90);           // f
    rig.Release(35, 90);        // g: never shown by a move
    rig.Press(35, 90);
    rig.Release(15, 70);        // the other direction
    rig.Press(500, 85);         // right of the text: the last column
    rig.Release(-30, 85);       // left of it: also the last column
    EXPECT_EQ(rig.host.SelectedTexts(),
              (std::vector<std::u16string>{u"bc\r\ndefg", u"bc\r\ndefg", u"g"}));
    rig.ExpectIdle();
}

TEST(SelectionDrag, ADragOverASoftBrokenLineCoversItsRowsAndReturnsThemJoined) {
    DragRig rig;
    rig.Resize(62, 100);  // 45 left of the scroll bar
    int32_t margin = 3;
    rig.box->SetMaxMargin(margin);
    rig.box->AddLine(u"ab cdefgh ij");  // rows 'ab', ' cde', 'fgh', ' ij' from the top
    const Pixels plain = rig.Screen();
    const int width = static_cast<int>(plain.size() / 100);
    rig.Press(5, 30);   // a, on row 4
    rig.Move(25, 90);   // j, on row 1
    std::set<std::pair<int, int>> cells;
    for (const PixelRect& r : {PixelRect{0, 20, 20, 40}, PixelRect{0, 40, 40, 60},
                               PixelRect{0, 60, 30, 80}, PixelRect{0, 80, 30, 100}})
        cells.merge(PointsOf(r));
    EXPECT_EQ(Inverted(plain, rig.Screen(), width), cells);  // nothing reaches x 45
    rig.Release(25, 90);
    EXPECT_EQ(rig.host.SelectedTexts(), (std::vector<std::u16string>{u"ab\r\n cde\r\nfgh\r\n ij"}));
    EXPECT_EQ(rig.Screen(), plain);
    rig.ExpectIdle();
}

TEST(SelectionDrag, AnEmptyHistoryStartsNoDragAndStrayEventsDoNothing) {
    DragRig rig;
    rig.Move(10, 10);
    rig.Release(10, 10);
    rig.Press(10, 90);
    EXPECT_FALSE(rig.box->LockDisplay());
    rig.Move(30, 90);
    rig.Release(30, 90);
    EXPECT_TRUE(rig.host.SelectedTexts().empty());
    EXPECT_TRUE(rig.host.Errors().empty());
    rig.ExpectIdle();
}

TEST(SelectionDrag, OtherButtonsOpenTheAboutFormAndStartNothingAlsoDuringADrag) {
    DragRig rig;
    rig.box->AddLine(u"abc");
    rig.Press(5, 90, 2);
    rig.Press(5, 90, 4);
    rig.Press(5, 90, 3);  // left and right together is not the left button alone
    EXPECT_EQ(rig.host.ShownForms().size(), 3u);
    rig.ExpectIdle();
    EXPECT_FALSE(rig.box->LockDisplay());

    rig.Press(5, 90);
    const Pixels highlighted = rig.Screen();
    rig.Press(25, 90, 2);  // the dialog opens; the drag goes on, the highlight stays
    EXPECT_TRUE(rig.Selecting());
    EXPECT_EQ(rig.Screen(), highlighted);
    rig.Release(25, 90, 2);  // any button's release ends the drag
    EXPECT_EQ(rig.host.ShownForms(), std::vector<std::u16string>(4, u"About Ambrelbox"));
    EXPECT_EQ(rig.host.SelectedTexts(), (std::vector<std::u16string>{u"abc"}));
    rig.ExpectIdle();
}

TEST(SelectionDrag, LinesAddedDuringADragWaitUntilAfterStringSelectedInArrivalOrder) {
    DragRig rig;
    rig.box->AddLine(u"base");
    rig.Press(5, 90);
    const Pixels during = rig.Screen();
    rig.box->AddLine(u"one");
    rig.box->AddLine(u"two");
    EXPECT_EQ(rig.Screen(), during);  // the text under the pointer stays where it is
    EXPECT_EQ(rig.History(), (std::vector<std::u16string>{u"base"}));
    std::vector<std::u16string> historyAtEvent;
    rig.host.onStringSelected = [&](std::u16string&) { historyAtEvent = rig.History(); };
    rig.Release(5, 90);
    EXPECT_EQ(historyAtEvent, (std::vector<std::u16string>{u"base"}));
    EXPECT_EQ(rig.History(), (std::vector<std::u16string>{u"two", u"one", u"base"}));
    EXPECT_EQ(rig.Rows(), (std::vector<std::string>{"xxx", "xxx", "xxxx", "", ""}));
    EXPECT_EQ(rig.host.ScrollBar().Value(), 3);
    EXPECT_EQ(AmbrelBoxProbe::HistoryOf(*rig.box).Pending().Count(), 0);
    rig.ExpectIdle();
}

TEST(SelectionDrag, MembersCalledFromStringSelectedSeeTheDragAndLeaveItConsistent) {
    DragRig rig;
    rig.box->AddLine(u"abc");
    rig.Press(5, 90);
    rig.SetLock(false);  // ignored during a drag, without an error
    EXPECT_TRUE(rig.box->LockDisplay());
    rig.box->AddLine(u"early");
    rig.host.onStringSelected = [&](std::u16string& text) {
        EXPECT_TRUE(rig.box->LockDisplay());
        rig.SetLock(false);
        EXPECT_TRUE(rig.box->LockDisplay());
        rig.box->AddLine(u"from handler");
        rig.box->Refresh();
        host::OleColor fore = 0x000000FF;
        rig.box->SetForeColor(fore);
        // A handler that lets other events through: they find the release under way.
        rig.Press(15, 90);
        rig.Move(25, 90);
        rig.Release(25, 90);
        text = u"changed by the host";
    };
    rig.Release(5, 90);
    EXPECT_EQ(rig.host.SelectedTexts(), (std::vector<std::u16string>{u"a"}));
    EXPECT_EQ(rig.History(), (std::vector<std::u16string>{u"from handler", u"early", u"abc"}));
    EXPECT_FALSE(rig.box->LockDisplay());
    EXPECT_TRUE(rig.host.Errors().empty());
    rig.ExpectIdle();
    const Pixels after = rig.Screen();
    EXPECT_EQ(rig.Redrawn(), after);
}

TEST(SelectionDrag, ATerminationDuringADragRaisesNothingPushesNothingAndLeavesNoRegion) {
    DragRig rig;
    rig.box->AddLine(u"abc");
    rig.Press(5, 90);
    rig.box->AddLine(u"queued");
    EXPECT_EQ(rig.host.Gdi().LiveRegionCount(), 1);
    rig.box.reset();
    EXPECT_EQ(rig.host.Gdi().LiveRegionCount(), 0);
    rig.host.DeliverMouseUp(1, 0, 5, 90);  // the run time has no control to tell
    EXPECT_TRUE(rig.host.SelectedTexts().empty());
}

TEST(SelectionDrag, FarAwayPositionsAndRepeatedPressesLeaveTheControlConsistent) {
    DragRig rig;
    rig.box->AddLine(u"ab");  // row 2
    rig.box->AddLine(u"cd");  // row 1
    const Pixels plain = rig.Screen();
    rig.Press(-50000, 90000);  // below the control: the last column of row 1
    rig.Move(1e6f, -1e6f);
    rig.Move(-1e9f, 1e9f);
    rig.Press(5, 70);          // a second left press is ignored
    rig.Move(3e4f, -3e4f);
    rig.Release(-40000, -40000);  // above the control: column 1 of the top row
    EXPECT_EQ(rig.host.SelectedTexts(), (std::vector<std::u16string>{u"ab\r\ncd"}));
    EXPECT_EQ(rig.Screen(), plain);
    EXPECT_TRUE(rig.host.Errors().empty());
    rig.ExpectIdle();
}

// The highlight's worked example: 15 twips to the pixel, ScaleHeight 600, rows of 195;
// row 2 is efgh and row 1 ijkl.
RigOptions WorkedHighlightRig(float twipsPerPixelY = 15) {
    RigOptions o;
    o.host.twipsPerPixelX = 15;
    o.host.twipsPerPixelY = twipsPerPixelY;
    o.host.scaleWidth = 4800;
    o.host.scaleHeight = 600;
    o.rowHeightPx = 195 / twipsPerPixelY;
    return o;
}

void SetWorkedWidths(DragRig& rig) {
    std::array<float, 256> px = SameWidths(2);
    for (auto [c, twips] : {std::pair{'e', 90}, {'f', 60}, {'g', 105}, {'h', 90}, {'i', 45},
                            {'j', 45}, {'k', 90}, {'l', 30}})
        px[static_cast<unsigned char>(c)] = twips / 15.0f;
    rig.host.SetFontMetrics(px, rig.options.rowHeightPx);
    rig.box->Refresh();  // measure the characters again
}

TEST(SelectionDrag, TheHighlightInvertsTheWorkedRectanglesAndThenOnlyTheDifference) {
    DragRig rig(WorkedHighlightRig());
    SetWorkedWidths(rig);
    rig.box->AddLine(u"efgh");
    rig.box->AddLine(u"ijkl");
    const Pixels plain = rig.Screen();
    const int width = 4800 / 15;

    rig.Press(100, 300);  // f on row 2
    rig.Move(300, 300);   // h on row 2
    const Pixels first = rig.Screen();
    EXPECT_EQ(Inverted(plain, first, width), PointsOf({6, 14, 23, 27}));

    rig.Move(120, 500);  // k on row 1
    const Pixels second = rig.Screen();
    EXPECT_EQ(Inverted(first, second, width), PointsOf({0, 27, 12, 40}));

    rig.Move(170, 410);  // still k on row 1: nothing changes
    EXPECT_EQ(rig.Screen(), second);
    EXPECT_EQ(rig.host.Gdi().LiveRegionCount(), 1);

    rig.Release(170, 410);
    EXPECT_EQ(rig.host.SelectedTexts(), (std::vector<std::u16string>{u"fgh\r\nijk"}));
    EXPECT_EQ(rig.Screen(), plain);
    rig.ExpectIdle();
}

TEST(SelectionDrag, TheHighlightLinesUpWithThePrintedRowsWhenTheRatiosDiffer) {
    // 15 twips to the pixel across and 12 down: a row of 195 twips is 16.25 pixels.
    DragRig rig(WorkedHighlightRig(12));
    SetWorkedWidths(rig);
    rig.box->AddLine(u"efgh");
    rig.box->AddLine(u"    ");  // row 1 prints no ink, so all ink below f is f's
    const Pixels plain = rig.Screen();
    const Pixels buffer = rig.host.BufferSurface().Raster().Pixels();
    const int width = 4800 / 15;
    rig.Press(100, 300);  // f on row 2: twips [90, 150) x [210, 405)
    const PixelRect expected{6, 18, 10, 34};  // 210 / 12 = 17.5 rounds to 18; 405 / 12 = 33.75
    EXPECT_EQ(Inverted(plain, rig.Screen(), width), PointsOf(expected));
    // Every pixel the pass printed for f lies inside the highlight.
    const Rgb ink = headless::ResolveColor(rig.box->ForeColor());
    int inkInColumns = 0;
    for (int y = 0; y < 600 / 12; ++y)
        for (int x = expected.left; x < expected.right; ++x)
            if (buffer[static_cast<size_t>(y * width + x)] == ink) {
                ++inkInColumns;
                EXPECT_TRUE(y >= expected.top && y < expected.bottom) << "ink of f at row " << y;
            }
    EXPECT_GT(inkInColumns, 0);
    rig.Release(100, 300);
    EXPECT_EQ(rig.Screen(), plain);
}

TEST(SelectionDrag, ASelectionReachingFarAboveTheTopKeepsItsRegionToTheDisplay) {
    // A line of some 350 rows of uneven length, all but five of them above the top edge.
    // Their rectangles would invert nothing; kept in the region, every move would grow
    // a union of hundreds of distinct bands, each union as costly as the region so far.
    DragRig rig;
    std::u16string text;
    for (int i = 0; i < 500; ++i) text += std::u16string(1 + i % 7, u'a') + u" " + std::u16string(9, u'b');
    rig.box->AddLine(text);
    const Pixels plain = rig.Screen();
    rig.Press(1000, 90);  // right of row 1: its last column
    rig.Move(5, -1000);   // above the top: up to column 1 of the top row
    const auto rows = AmbrelBoxProbe::DragOf(*rig.box).Snapshot()->Count();
    ASSERT_GT(rows, 300);
    const auto& bands = rig.host.Gdi().Region(AmbrelBoxProbe::DragOf(*rig.box).Region())->Bands();
    EXPECT_EQ(std::count_if(bands.begin(), bands.end(), [](auto& b) { return b.bottom <= 0; }), 0)
        << "bands above the display";
    EXPECT_EQ(Inverted(plain, rig.Screen(), 217).size(), 0u + [&] {
        size_t cells = 0;  // every shown row is wholly selected: the width of its text
        for (int r = 1; r <= 5; ++r)
            cells += 20 * std::min<size_t>(217, 10 * AmbrelBoxProbe::DragOf(*rig.box).Snapshot()->Item(r).size());
        return cells;
    }());
    rig.Release(5, -1000);
    // The text still holds every row of the range, shown or not.
    const std::u16string& selected = rig.host.SelectedTexts().at(0);
    EXPECT_EQ(std::count(selected.begin(), selected.end(), u'\n'), rows - 1);
    EXPECT_EQ(rig.Screen(), plain);
    rig.ExpectIdle();
}

TEST(SelectionDrag, RedrawsDuringADragKeepTheHighlightShownAndTheReleaseLeavesNoDebris) {
    DragRig rig;
    rig.box->AddLine(u"abc");
    rig.box->AddLine(u"defg");
    rig.Press(15, 70);
    rig.Move(25, 90);
    const Pixels highlighted = rig.Screen();
    host::OleColor back = rig.box->BackColor();
    const std::function<void()> redraws[] = {
        [&] { rig.host.DeliverPaint(); },
        [&] { rig.box->Refresh(); },
        [&] { rig.box->SetBackColor(back); },
        [&] { rig.Resize(); },
    };
    for (const auto& redraw : redraws) {
        redraw();
        EXPECT_EQ(rig.Screen(), highlighted);
    }
    rig.Move(35, 90);  // the next move inverts the right pixels
    rig.box->Clear();  // an empty display, the highlight over it
    rig.Move(15, 90);
    rig.Release(15, 90);
    EXPECT_TRUE(rig.DisplayIsBlank());
    EXPECT_EQ(rig.host.SelectedTexts(), (std::vector<std::u16string>{u"bc\r\nde"}));
    rig.ExpectIdle();
}

TEST(SelectionDrag, AFailingPushAtTheReleaseStillEndsTheDragAndPushesTheOtherLines) {
    // Every allocation of the release refused in turn: whichever fails (the text, a
    // queued line's record, a drawing pass), the drag ends, the queue is emptied, each
    // queued line is in the history whole or, its record refused, not at all, and the
    // first error goes to the run time.
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        DragRig rig;
        rig.box->AddLine(u"last shown");
        rig.Press(5, 90);
        rig.box->AddLine(u"q1");
        rig.box->AddLine(u"q2");
        bool refused = false;
        {
            AllocationLimit limit(n);
            rig.Release(5, 90);
            refused = limit.Refused();
        }
        EXPECT_EQ(AmbrelBoxProbe::HistoryOf(*rig.box).Pending().Count(), 0);
        EXPECT_FALSE(rig.box->LockDisplay());
        rig.ExpectIdle();
        const std::vector<std::u16string> history = rig.History();
        const std::vector<std::vector<std::u16string>> allowed = {
            {u"q2", u"q1", u"last shown"}, {u"q2", u"last shown"}, {u"q1", u"last shown"}};
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), history), allowed.end());
        if (!refused) {
            EXPECT_TRUE(rig.host.Errors().empty());
            EXPECT_EQ(history, allowed[0]);
            EXPECT_EQ(rig.host.SelectedTexts(), (std::vector<std::u16string>{u"l"}));
            break;
        }
        ASSERT_LE(rig.host.Errors().size(), 1u);
        if (!rig.host.Errors().empty()) {
            EXPECT_EQ(rig.host.Errors()[0].Number(), host::ErrorNumber::OutOfMemory);
        }
        // Memory is free again: the display opens to the next line and draws it.
        rig.host.ClearErrors();
        rig.box->AddLine(u"open");
        EXPECT_EQ(rig.Lines().Item(1).Text(), u"open");
        EXPECT_EQ(rig.Screen(), rig.Redrawn());
        EXPECT_TRUE(rig.host.Errors().empty());
    }
}

TEST(SelectionDrag, APressWhoseSnapshotFailsStartsNoDragAndKeepsTheHostLock) {
    for (bool hostLock : {false, true}) {
        DragRig rig;
        rig.box->AddLine(u"abc");
        // A line claiming more rows than the walk's 32-bit row arithmetic can place.
        clsLine& line = rig.Lines().Item(1);
        line.SetRowCount(INT32_MAX);
        rig.SetLock(hostLock);
        rig.Press(5, 90);
        ASSERT_EQ(rig.host.Errors().size(), 1u);
        EXPECT_EQ(rig.host.Errors()[0].Number(), host::ErrorNumber::Overflow);
        EXPECT_EQ(rig.box->LockDisplay(), hostLock);
        rig.ExpectIdle();
        rig.Release(5, 90);
        EXPECT_TRUE(rig.host.SelectedTexts().empty());
    }
}

}  // namespace
