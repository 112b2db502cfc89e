/*
 * Checks the wheel's arithmetic with plain numbers, then the same rules through a control.
 * WheelLines turns a delta and the carry of earlier ones into whole lines and a new carry, and
 * WheelTarget applies lines to a scroll position. The later tests build a WheelRig of thirty
 * lines, deliver wheel turns through its host and compare the scroll bar's value, the rows shown
 * and the number of blits. Value 30 has the newest line at the bottom, and smaller values look
 * further back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/ControlRig.h"
#include "control/WheelRule.h"

using namespace ambrel;
using ambrel::test::ControlRig;

namespace {

constexpr int32_t kNotch = host::kWheelDelta;
constexpr int32_t kPage = host::kWheelPageScroll;

// Line n is n letters long, so the length of a drawn row tells which line it holds.
std::u16string LineNo(int n) { return std::u16string(static_cast<size_t>(n), u'l'); }

// A carry of 80 and a delta of 40 make one full notch: three lines, carry 0. With carry 100 and a
// full notch the other way the 100 is dropped first, giving -3; adding them would leave -20 and
// move nothing.
TEST(WheelRule, PartialDeltasAddUpAndAReversalDropsWhatTheOtherWayLeft) {
    struct Case {
        const char* name;
        int32_t carry, delta, perNotch, page;
        WheelMove expected;
    };
    // The last two rows guard the 32-bit range: ten notches of INT32_MAX lines must stop at
    // INT32_MAX, and a delta of INT32_MIN must still split into whole notches and a negative
    // remainder.
    const std::vector<Case> cases = {
        {"one notch away", 0, kNotch, 3, 10, {3, 0}},
        {"one notch towards", 0, -kNotch, 3, 10, {-3, 0}},
        {"a third of a notch", 0, 40, 3, 10, {0, 40}},
        {"the third third", 80, 40, 3, 10, {3, 0}},
        {"a notch and a half", 0, 180, 3, 10, {3, 60}},
        {"reversal drops the carry", 80, -40, 3, 10, {0, -40}},
        {"reversal with a notch", 100, -kNotch, 3, 10, {-3, 0}},
        {"page scroll", 0, 2 * kNotch, kPage, 10, {20, 0}},
        {"no lines per notch", 0, kNotch, 0, 10, {0, 0}},
        {"other negative setting", 0, kNotch, -7, 10, {0, 0}},
        {"huge setting saturates", 0, 10 * kNotch, INT32_MAX, 10, {INT32_MAX, 0}},
        {"huge delta", 0, INT32_MIN, 1, 10, {INT32_MIN / kNotch, INT32_MIN % kNotch}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WheelLines(c.carry, c.delta, c.perNotch, c.page), c.expected);
    }
    // Positive lines lower the position, and the result is held within 1 to 30: 29 less -3 would
    // be 32 and becomes 30. Subtracting INT32_MIN does not fit 32 bits, yet must also end at 30.
    EXPECT_EQ(WheelTarget(5, 1, 30, 3), 2);
    EXPECT_EQ(WheelTarget(2, 1, 30, 3), 1);
    EXPECT_EQ(WheelTarget(29, 1, 30, -3), 30);
    EXPECT_EQ(WheelTarget(1, 1, 30, INT32_MIN), 30);
}

// A control of 5 rows holding lines 1..30, the newest at the bottom.
struct WheelRig {
    WheelRig() {
        rig.ShowThirtyLines(LineNo);
    }
    int32_t Value() { return rig.host.ScrollBar().Value(); }
    ControlRig rig;
};

TEST(MouseWheel, MovesTheViewLikeTheScrollBarAndDrawsOnlyWhenItMoves) {
    struct Turn {
        int32_t delta, perNotch;
    };
    struct Case {
        const char* name;
        int32_t scrollTo;  // 0: the newest line at the bottom
        std::vector<Turn> turns;
        int32_t value;  // afterwards
        int64_t passes;  // drawing passes the turns ran
    };
    const std::vector<Case> cases = {
        {"one notch back", 0, {{kNotch, 3}}, 27, 1},
        {"three partial deltas", 0, {{40, 3}, {40, 3}, {40, 3}}, 27, 1},
        {"back and forward", 0, {{kNotch, 3}, {-kNotch, 3}}, 30, 2},
        {"page scroll", 0, {{kNotch, kPage}}, 20, 1},
        {"lines per notch read at each turn", 0, {{kNotch, 1}, {kNotch, 5}}, 24, 2},
        {"no lines per notch", 0, {{kNotch, 0}}, 30, 0},
        {"forward at the newest", 0, {{-kNotch, 3}}, 30, 0},
        {"back past the oldest", 0, {{40 * kNotch, 3}}, 1, 1},
        {"back at the oldest", 1, {{kNotch, 3}}, 1, 0},
        {"forward past the newest", 25, {{-kNotch, 3}}, 28, 1},
        {"forward clamped", 29, {{-kNotch, 3}}, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WheelRig w;
        if (c.scrollTo) w.rig.host.UserScrollTo(c.scrollTo);
        // Taken after the optional scroll, so that drawing is not counted among the passes of the
        // turns.
        const int64_t blits = w.rig.host.Gdi().BlitCount();
        for (const Turn& t : c.turns) w.rig.host.DeliverMouseWheel(t.delta, t.perNotch);
        EXPECT_EQ(w.Value(), c.value);
        EXPECT_EQ(w.rig.host.Gdi().BlitCount() - blits, c.passes);
        // Row 0 is the bottom one, and an x stands for each letter drawn.
        EXPECT_EQ(w.rig.Rows()[0], std::string(static_cast<size_t>(c.value), 'x'));
        EXPECT_TRUE(w.rig.host.Errors().empty());
    }
}

TEST(MouseWheel, AViewMovedBackIsHeldWhileLinesArrive) {
    WheelRig w;
    int32_t thirty = 30;
    w.rig.box->SetNumLines(thirty);  // full: every new line trims the oldest
    w.rig.host.DeliverMouseWheel(2 * kNotch, 3);
    ASSERT_EQ(w.Value(), 24);
    w.rig.box->AddLine(LineNo(31));
    w.rig.box->AddLine(LineNo(32));
    EXPECT_EQ(w.Value(), 22);  // the same lines on screen, as after a scroll-bar move
    EXPECT_EQ(w.rig.Rows()[0], std::string(24, 'x'));
    w.rig.host.DeliverMouseWheel(-20 * kNotch, 3);  // back to the newest: it follows again
    w.rig.box->AddLine(LineNo(33));
    EXPECT_EQ(w.Value(), 30);
    EXPECT_EQ(w.rig.Rows()[0], std::string(33, 'x'));
}

TEST(MouseWheel, IsIgnoredDuringADragAndOnAnEmptyHistory) {
    WheelRig w;
    w.rig.host.DeliverMouseDown(1, 0, 5, 90);
    const int64_t blits = w.rig.host.Gdi().BlitCount();
    w.rig.host.DeliverMouseWheel(kNotch, 3);
    EXPECT_EQ(w.Value(), 30);
    EXPECT_EQ(w.rig.host.Gdi().BlitCount(), blits);
    w.rig.host.DeliverMouseUp(1, 0, 395, 90);
    ASSERT_EQ(w.rig.host.SelectedTexts().size(), 1u);
    EXPECT_EQ(w.rig.host.SelectedTexts()[0], LineNo(30));  // the row under the press

    w.rig.box->Clear();
    // The position left by Clear is not itself checked, just that the wheel does not change it.
    const int32_t left = w.Value();
    w.rig.host.DeliverMouseWheel(kNotch, 3);
    EXPECT_EQ(w.Value(), left);
    EXPECT_TRUE(w.rig.DisplayIsBlank());
    EXPECT_TRUE(w.rig.host.Errors().empty());
}

}  // namespace
