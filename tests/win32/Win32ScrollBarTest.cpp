#include <gtest/gtest.h>

#include <string>

#include "support/win32/Win32Rig.h"

namespace ambrel::test {
namespace {

// A rig holding `count` one-row lines "line 1" ... "line <count>", newest at the bottom.
struct ScrolledRig : Win32Rig {
    explicit ScrolledRig(int count) {
        int32_t keep = 100;
        box->SetNumLines(keep);
        for (int i = 1; i <= count; ++i) {
            const std::string s = "line " + std::to_string(i);
            box->AddLine(std::u16string(s.begin(), s.end()));
        }
        rowPixels = host.Scale().PixelsY(AmbrelBoxProbe::PictureOf(*box).LineHeight());
        textWidth = 320 - GetSystemMetrics(SM_CXVSCROLL);
        host.SetEvents(&events);
        Pump();
    }
    ~ScrolledRig() { host.SetEvents(box.get()); }

    void Scroll(int code, int thumb = 0) {
        SendMessageW(host.Window(), WM_VSCROLL, MAKEWPARAM(code, thumb),
                     reinterpret_cast<LPARAM>(host.VPosWindow()));
        Pump();
    }
    // The text area (left of the scroll bar) moved down by `rows` rows: after(y) equals
    // before(y - rows * rowPixels) wherever both lie on the display.
    bool MovedDownBy(const Pixels& before, const Pixels& after, int rows) const {
        const int shift = rows * rowPixels;
        for (int y = std::max(0, shift); y < after.Height() && y - shift < before.Height(); ++y)
            for (int x = 0; x < textWidth; ++x)
                if (after.At(x, y) != before.At(x, y - shift)) return false;
        return true;
    }

    CountingEvents events{*box};
    int rowPixels = 0, textWidth = 0;
};

TEST(Win32ScrollBar, UserScrollingMovesValueAndThePictureAndRaisesChangeOncePerChange) {
    struct Case {
        const char* what;
        int code, thumb;
        int16_t valueAfter;  // from 40 of 1..40
        int changes;
    };
    const Case cases[] = {
        {"line up", SB_LINEUP, 0, 39, 1},
        {"page up", SB_PAGEUP, 0, 30, 1},
        {"thumb to 25", SB_THUMBPOSITION, 25 - 1, 25, 1},
        {"top", SB_TOP, 0, 1, 1},
        {"line down at the bottom", SB_LINEDOWN, 0, 40, 0},
        {"page down at the bottom", SB_PAGEDOWN, 0, 40, 0},
        {"thumb tracking", SB_THUMBTRACK, 10, 40, 0},
        {"end of a press", SB_ENDSCROLL, 0, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrolledRig rig(40);
        ASSERT_EQ(rig.host.VPos().Value(), 40);
        const Pixels before = rig.Screen();
        rig.Scroll(c.code, c.thumb);
        EXPECT_EQ(rig.host.VPos().Value(), c.valueAfter);
        EXPECT_EQ(rig.events.changes, c.changes);
        EXPECT_TRUE(rig.MovedDownBy(before, rig.Screen(), 40 - c.valueAfter));
        // The real control shows the same position.
        EXPECT_EQ(GetScrollPos(rig.host.VPosWindow(), SB_CTL), c.valueAfter - 1);
    }
}

TEST(Win32ScrollBar, ScrollingBackDownFromAnOlderViewRestoresTheNewestPicture) {
    ScrolledRig rig(40);
    const Pixels newest = rig.Screen();
    rig.Scroll(SB_PAGEUP);
    rig.Scroll(SB_LINEDOWN);
    EXPECT_EQ(rig.host.VPos().Value(), 31);
    rig.Scroll(SB_PAGEDOWN);  // clamped at the end of the range
    EXPECT_EQ(rig.host.VPos().Value(), 40);
    EXPECT_EQ(rig.events.changes, 3);
    EXPECT_EQ(rig.Screen(), newest);
}

TEST(Win32ScrollBar, CodeWritesFollowTheRangeRulesOverTheWhole32BitRange) {
    Win32Rig rig;
    CountingEvents events(*rig.box);
    rig.host.SetEvents(&events);
    host::ScrollBar& bar = rig.host.VPos();
    bar.SetMin(1);
    EXPECT_EQ(bar.Value(), 0);  // 0..1 (Max 0 below Min 1) still holds it
    bar.SetMax(50);             // 1..50 does not: Value moves to 1
    EXPECT_EQ(bar.Value(), 1);
    EXPECT_EQ(events.changes, 1);
    bar.SetValue(50);
    EXPECT_EQ(events.changes, 2);
    bar.SetValue(50);  // no change, no Change
    EXPECT_EQ(events.changes, 2);
    bar.SetMax(20);  // Max below Value moves Value with it
    EXPECT_EQ(bar.Value(), 20);
    EXPECT_EQ(events.changes, 3);
    try {
        bar.SetValue(21);
        ADD_FAILURE() << "a value outside the range was accepted";
    } catch (const host::RuntimeError& e) {
        EXPECT_EQ(e.Number(), host::ErrorNumber::InvalidPropertyValue);
    }
    EXPECT_EQ(bar.Value(), 20);
    // Max below Min: the range runs from Min at the top down to Max at the bottom.
    bar.SetMin(10);
    bar.SetMax(-5);
    EXPECT_EQ(bar.Value(), 10);
    bar.SetValue(-5);
    EXPECT_EQ(GetScrollPos(rig.host.VPosWindow(), SB_CTL), 15);
    SendMessageW(rig.host.Window(), WM_VSCROLL, SB_LINEUP,
                 reinterpret_cast<LPARAM>(rig.host.VPosWindow()));
    EXPECT_EQ(bar.Value(), -4);
    bar.SetMin(-32768);
    bar.SetMax(32767);
    bar.SetValue(32767);
    EXPECT_EQ(GetScrollPos(rig.host.VPosWindow(), SB_CTL), 65535);
    // The longest history's range goes to the control as it stands. (The control is
    // not told: its walk has no use for Values no history can have.)
    rig.host.SetEvents(nullptr);
    bar.SetMin(1);
    bar.SetMax(INT32_MAX);
    bar.SetValue(INT32_MAX);
    EXPECT_EQ(GetScrollPos(rig.host.VPosWindow(), SB_CTL), INT32_MAX - 1);
    SendMessageW(rig.host.Window(), WM_VSCROLL, SB_LINEUP,
                 reinterpret_cast<LPARAM>(rig.host.VPosWindow()));
    EXPECT_EQ(bar.Value(), INT32_MAX - 1);
    // A range wider than the control's is shown scaled: its ends at the control's ends.
    bar.SetMin(INT32_MIN);
    bar.SetValue(INT32_MIN);
    EXPECT_EQ(GetScrollPos(rig.host.VPosWindow(), SB_CTL), 0);
    bar.SetValue(INT32_MAX);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_POS;
    GetScrollInfo(rig.host.VPosWindow(), SB_CTL, &si);
    EXPECT_EQ(si.nPos, si.nMax);
    SendMessageW(rig.host.Window(), WM_VSCROLL, SB_BOTTOM,
                 reinterpret_cast<LPARAM>(rig.host.VPosWindow()));
    EXPECT_EQ(bar.Value(), INT32_MAX);
    rig.host.SetEvents(rig.box.get());
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

}  // namespace
}  // namespace ambrel::test
