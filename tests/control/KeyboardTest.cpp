/*
 * Tests keyboard scrolling of the history view at two levels. The first two tests call KeyRule and
 * KeyTarget directly: one turns a key and its modifiers into an action, the other turns an action
 * and the scroll bar's numbers into a new position. The remaining tests deliver keys through the
 * host to a filled control and check the scroll position, the drawn rows, the number of blits, the
 * forms shown and whether the key was taken. Each of those builds its own rig, so no state passes
 * between cases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/ControlRig.h"
#include "control/KeyRule.h"

using namespace ambrel;
using ambrel::test::ControlRig;

namespace {

// These must be constant expressions: kCtrl | kShift is promoted to int, and the braces of a Case
// accept it for an int16_t field only because the compiler can see that the value fits.
constexpr int16_t kShift = host::kShiftMask, kCtrl = host::kCtrlMask, kAlt = host::kAltMask;

std::u16string LineNo(int n) { return std::u16string(static_cast<size_t>(n), u'l'); }

TEST(KeyRule, TakesTheNavigationKeysPlainHomeAndEndWithCtrlAndTheContextMenuKeys) {
    struct Case {
        int16_t key, shift;
        KeyAction expected;
    };
    // Modifiers count as an exact combination, not as single bits. Ctrl+End gives Newest while
    // Ctrl+Shift+End gives None, and F10 is taken with Shift alone but not with Shift and Ctrl.
    const std::vector<Case> cases = {
        {host::kKeyUp, 0, KeyAction::LineBack},
        {host::kKeyDown, 0, KeyAction::LineForward},
        {host::kKeyPageUp, 0, KeyAction::PageBack},
        {host::kKeyPageDown, 0, KeyAction::PageForward},
        {host::kKeyHome, 0, KeyAction::Oldest},
        {host::kKeyHome, kCtrl, KeyAction::Oldest},
        {host::kKeyEnd, 0, KeyAction::Newest},
        {host::kKeyEnd, kCtrl, KeyAction::Newest},
        {host::kKeyApps, 0, KeyAction::About},
        {host::kKeyApps, kShift, KeyAction::About},
        {host::kKeyF10, kShift, KeyAction::About},
        // The container's: modified navigation, Alt with anything, plain F10 (the menu bar).
        {host::kKeyUp, kShift, KeyAction::None},
        {host::kKeyDown, kCtrl, KeyAction::None},
        {host::kKeyPageUp, kCtrl, KeyAction::None},
        {host::kKeyPageDown, kShift, KeyAction::None},
        {host::kKeyHome, kShift, KeyAction::None},
        {host::kKeyEnd, kCtrl | kShift, KeyAction::None},
        {host::kKeyHome, kAlt, KeyAction::None},
        {host::kKeyApps, kCtrl, KeyAction::None},
        {host::kKeyApps, kAlt, KeyAction::None},
        {host::kKeyF10, 0, KeyAction::None},
        {host::kKeyF10, kShift | kCtrl, KeyAction::None},
        {0x09, 0, KeyAction::None},  // Tab leaves the control
        {0x0D, 0, KeyAction::None},  // Enter and Escape belong to the form's buttons
        {0x1B, 0, KeyAction::None},
        {0x25, 0, KeyAction::None},  // Left and Right: nothing to move sideways
        {0x27, 0, KeyAction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " shift " << c.shift);
        EXPECT_EQ(KeyRule(c.key, c.shift), c.expected);
    }
}

TEST(KeyRule, TargetsStayInsideTheRangeWhateverItsWidth) {
    struct Case {
        KeyAction action;
        int32_t value, min, max, large, expected;
    };
    // Expected values are the moved position held within the range: PageBack from 25 with a page
    // of 10 gives 15, while from 5 it would give -5 and stops at 1. About and None return the
    // value they were given.
    const std::vector<Case> cases = {
        {KeyAction::LineBack, 5, 1, 30, 10, 4},
        {KeyAction::LineBack, 1, 1, 30, 10, 1},
        {KeyAction::LineForward, 29, 1, 30, 10, 30},
        {KeyAction::LineForward, 30, 1, 30, 10, 30},
        {KeyAction::PageBack, 25, 1, 30, 10, 15},
        {KeyAction::PageBack, 5, 1, 30, 10, 1},
        {KeyAction::PageForward, 25, 1, 30, 10, 30},
        {KeyAction::Oldest, 17, 1, 30, 10, 1},
        {KeyAction::Newest, 17, 1, 30, 10, 30},
        {KeyAction::About, 17, 1, 30, 10, 17},
        {KeyAction::None, 17, 1, 30, 10, 17},
        // A range beyond 16 bits, and a page at the 32-bit limit.
        {KeyAction::PageForward, 2000000000, 1, 2100000000, INT32_MAX, 2100000000},
        {KeyAction::PageBack, INT32_MIN + 5, INT32_MIN, 0, INT32_MAX, INT32_MIN},
        {KeyAction::Newest, 7, 1, 3000000, 10, 3000000},
        // Max below Min: the range still runs from the smaller to the larger.
        {KeyAction::PageBack, 3, 10, 1, 10, 1},
        {KeyAction::LineForward, 10, 10, 1, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.action) << " from " << c.value);
        EXPECT_EQ(KeyTarget(c.action, c.value, c.min, c.max, c.large), c.expected);
    }
}

// A control of 5 rows holding lines 1..30, the newest at the bottom (LargeChange 10).
struct KeyRig {
    KeyRig() {
        rig.ShowThirtyLines(LineNo);
        rig.host.ScrollBar().SetLargeChange(10);
    }
    // Sixteen bits are enough because the tests on this rig keep the position within 1..30; a rig
    // with a longer history would need a wider type.
    int16_t Value() { return rig.host.ScrollBar().Value(); }
    ControlRig rig;
};

TEST(Keyboard, EachKeyMovesTheViewAsTheScrollBarDoesAndDrawsOnlyWhenItMoves) {
    struct Case {
        const char* name;
        int16_t scrollTo;  // 0: the newest line at the bottom
        std::vector<std::pair<int16_t, int16_t>> keys;
        int16_t value;   // afterwards
        int64_t passes;  // drawing passes the keys ran
    };
    // With a page of 10, Page Up from 30 ends at 20 and from 4 stops at 1. Keys that leave the
    // position where it was expect 0 passes, so a needless redraw fails the case.
    const std::vector<Case> cases = {
        {"Up", 0, {{host::kKeyUp, 0}}, 29, 1},
        {"Up twice", 0, {{host::kKeyUp, 0}, {host::kKeyUp, 0}}, 28, 2},
        {"Down at the newest", 0, {{host::kKeyDown, 0}}, 30, 0},
        {"Down", 20, {{host::kKeyDown, 0}}, 21, 1},
        {"Page Up", 0, {{host::kKeyPageUp, 0}}, 20, 1},
        {"Page Up near the oldest", 4, {{host::kKeyPageUp, 0}}, 1, 1},
        {"Page Down", 5, {{host::kKeyPageDown, 0}}, 15, 1},
        {"Home", 0, {{host::kKeyHome, 0}}, 1, 1},
        {"Ctrl+Home", 0, {{host::kKeyHome, kCtrl}}, 1, 1},
        {"Home at the oldest", 1, {{host::kKeyHome, 0}}, 1, 0},
        {"End", 3, {{host::kKeyEnd, 0}}, 30, 1},
        {"Ctrl+End", 3, {{host::kKeyEnd, kCtrl}}, 30, 1},
        {"Up at the oldest", 1, {{host::kKeyUp, 0}}, 1, 0},
        {"Shift+Up is not a move", 0, {{host::kKeyUp, kShift}}, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyRig k;
        if (c.scrollTo) k.rig.host.UserScrollTo(c.scrollTo);
        // Taken after the scroll that sets the start position, since a user scroll draws by itself
        // and would be counted among the keys' passes.
        const int64_t blits = k.rig.host.Gdi().BlitCount();
        for (const auto& [key, shift] : c.keys) k.rig.host.DeliverKeyDown(key, shift);
        EXPECT_EQ(k.Value(), c.value);
        EXPECT_EQ(k.rig.host.Gdi().BlitCount() - blits, c.passes);
        EXPECT_EQ(k.rig.Rows()[0], std::string(static_cast<size_t>(c.value), 'x'));
        EXPECT_TRUE(k.rig.host.ShownForms().empty());
        EXPECT_TRUE(k.rig.host.Errors().empty());
    }
}

TEST(Keyboard, EndMakesTheViewFollowNewLinesAgainAndNoKeyTouchesHistoryOrLock) {
    KeyRig k;
    int32_t thirty = 30;
    k.rig.box->SetNumLines(thirty);  // full: every new line trims the oldest
    host::Variant locked = host::Variant::Bool(true);
    k.rig.box->SetLockDisplay(locked);
    // Page Up moves from 30 to 20 although the display is locked: the lock queues new lines but
    // does not stop the view from moving.
    EXPECT_TRUE(k.rig.host.DeliverKeyDown(host::kKeyPageUp, 0));
    EXPECT_EQ(k.Value(), 20);
    EXPECT_TRUE(k.rig.box->LockDisplay()) << "a key leaves the host's lock as it was";
    host::Variant unlocked = host::Variant::Bool(false);
    k.rig.box->SetLockDisplay(unlocked);
    k.rig.box->AddLine(LineNo(31));
    EXPECT_EQ(k.Value(), 19) << "held back as after a scroll-bar move";
    EXPECT_TRUE(k.rig.host.DeliverKeyDown(host::kKeyEnd, 0));
    k.rig.box->AddLine(LineNo(32));
    EXPECT_EQ(k.Value(), 30);
    EXPECT_EQ(k.rig.Rows()[0], std::string(32, 'x')) << "following the newest line again";
    EXPECT_EQ(k.rig.Lines().Count(), 30);
    EXPECT_TRUE(k.rig.host.SelectedTexts().empty());
}

TEST(Keyboard, TheContextMenuKeysOpenTheAboutDialogOtherKeysAreNotTaken) {
    KeyRig k;
    // The result of DeliverKeyDown tells whether the control took the key; a false leaves it to
    // the container.
    EXPECT_TRUE(k.rig.host.DeliverKeyDown(host::kKeyApps, 0));
    EXPECT_TRUE(k.rig.host.DeliverKeyDown(host::kKeyF10, kShift));
    ASSERT_EQ(k.rig.host.ShownForms().size(), 2u);
    k.rig.host.DeliverMouseDown(2, 0, 5, 5);  // the right button shows the same form
    ASSERT_EQ(k.rig.host.ShownForms().size(), 3u);
    EXPECT_EQ(k.rig.host.ShownForms()[0], k.rig.host.ShownForms()[2]);
    EXPECT_EQ(k.Value(), 30);

    const int64_t blits = k.rig.host.Gdi().BlitCount();
    EXPECT_FALSE(k.rig.host.DeliverKeyDown(0x09, 0));
    EXPECT_FALSE(k.rig.host.DeliverKeyDown(host::kKeyPageUp, kAlt));
    EXPECT_FALSE(k.rig.host.DeliverKeyDown(host::kKeyF10, 0));
    EXPECT_EQ(k.rig.host.Gdi().BlitCount(), blits);
    EXPECT_EQ(k.rig.host.ShownForms().size(), 3u);
}

TEST(Keyboard, KeysDoNothingDuringADragAndOnAnEmptyHistoryButStayTheControls) {
    KeyRig k;
    k.rig.host.DeliverMouseDown(1, 0, 5, 90);
    const int64_t blits = k.rig.host.Gdi().BlitCount();
    // The keys are still reported as taken during the drag, although they neither scroll nor open
    // the dialog.
    for (int16_t key : {host::kKeyUp, host::kKeyPageUp, host::kKeyHome, host::kKeyApps})
        EXPECT_TRUE(k.rig.host.DeliverKeyDown(key, 0)) << key;
    EXPECT_EQ(k.Value(), 30);
    EXPECT_EQ(k.rig.host.Gdi().BlitCount(), blits) << "the highlight stays as it was";
    EXPECT_TRUE(k.rig.host.ShownForms().empty());
    k.rig.host.DeliverMouseUp(1, 0, 395, 90);
    ASSERT_EQ(k.rig.host.SelectedTexts().size(), 1u);
    EXPECT_EQ(k.rig.host.SelectedTexts()[0], LineNo(30)) << "the row under the press";

    k.rig.box->Clear();
    // Clear leaves the scroll bar as it was, so Home and Up would still have room to move. An
    // unchanged position shows that the empty history is what stops them.
    const int16_t left = k.Value();
    EXPECT_TRUE(k.rig.host.DeliverKeyDown(host::kKeyHome, 0));
    EXPECT_TRUE(k.rig.host.DeliverKeyDown(host::kKeyUp, 0));
    EXPECT_EQ(k.Value(), left);
    EXPECT_TRUE(k.rig.DisplayIsBlank());
    EXPECT_TRUE(k.rig.host.Errors().empty());
}

}  // namespace
