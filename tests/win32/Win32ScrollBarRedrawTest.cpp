// The scroll bar redraws only what changed: a write that leaves range and position as
// shown costs nothing, and a position change that leaves the thumb's pixels in place
// is not drawn. Whatever was skipped, the real control must look exactly as a full
// repaint of it draws it.
#include <gtest/gtest.h>

#include <string>

#include "Win32Rig.h"

namespace ambrel::test {
namespace {

// The scroll bar's own pixels now, and after a forced repaint of all of it.
void ExpectPictureAsRepainted(HWND scrollBar) {
    Pump();
    const Pixels shown = Pixels::OfWindow(scrollBar);
    InvalidateRect(scrollBar, nullptr, TRUE);
    UpdateWindow(scrollBar);
    EXPECT_TRUE(shown == Pixels::OfWindow(scrollBar));
}

TEST(Win32ScrollBarRedraw, ThumbAndPositionStayTrueWhileAFullScrolledBackHistoryTakesLines) {
    struct Case {
        const char* what;
        int32_t limit;  // a short range moves the thumb on every line, a long one rarely
        int back;
        int pushes;
    };
    const Case cases[] = {
        {"100 lines, 30 back", 100, 30, 25},
        {"2,000 lines, 1,000 back", 2000, 1000, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Win32Rig rig;
        int32_t limit = c.limit;
        rig.box->SetNumLines(limit);
        for (int i = 0; i < c.limit; ++i) rig.box->AddLine(u"line " + std::u16string(1, u'a' + i % 26));
        host::ScrollBar& vPos = rig.host.VPos();
        vPos.SetValue(c.limit - c.back);
        for (int i = 0; i < c.pushes; ++i) {
            rig.box->AddLine(u"more");
            // Each push keeps the view on the same lines: Value goes down by one.
            ASSERT_EQ(vPos.Value(), c.limit - c.back - 1 - i);
            ASSERT_EQ(GetScrollPos(rig.host.ScrollBarWindow(), SB_CTL), vPos.Value() - vPos.Min());
            if (i % 7 == 0) ExpectPictureAsRepainted(rig.host.ScrollBarWindow());
        }
        ExpectPictureAsRepainted(rig.host.ScrollBarWindow());
        // Back at the newest line, where further pushes change nothing on the bar.
        vPos.SetValue(c.limit);
        for (int i = 0; i < 5; ++i) rig.box->AddLine(u"newest");
        EXPECT_EQ(GetScrollPos(rig.host.ScrollBarWindow(), SB_CTL), c.limit - 1);
        ExpectPictureAsRepainted(rig.host.ScrollBarWindow());
        EXPECT_TRUE(rig.callbacks.errors.empty());
    }
}

// The thumb's place in the scroll bar's client pixels, as the system reports it.
RECT ThumbOf(HWND scrollBar) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(GetScrollBarInfo(scrollBar, OBJID_CLIENT, &info));
    POINT origin{0, 0};
    ClientToScreen(scrollBar, &origin);
    const int top = info.rcScrollBar.top - origin.y;
    return RECT{info.rcScrollBar.left - origin.x, top + info.xyThumbTop, info.rcScrollBar.right - origin.x,
                top + info.xyThumbBottom};
}

TEST(Win32ScrollBarRedraw, AHeldViewRepaintsOnlyTheThumbsOldAndNewPlaceWhenItMoves) {
    Win32Rig rig;
    int32_t limit = 2000;
    rig.box->SetNumLines(limit);
    for (int i = 0; i < limit; ++i) rig.box->AddLine(u"line");
    const HWND bar = rig.host.ScrollBarWindow();
    rig.host.VPos().SetValue(static_cast<int16_t>(limit - 500));
    int moves = 0;
    for (int i = 0; i < 150; ++i) {
        Pump();
        UpdateWindow(bar);
        const RECT before = ThumbOf(bar);
        rig.box->AddLine(u"more");  // held: Value goes down by one
        const RECT after = ThumbOf(bar);
        // The repaint waits for the next paint: what is to be painted is the bar's update
        // region, which holds exactly the thumb's old and new place, or nothing.
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        const int kind = GetUpdateRgn(bar, update, FALSE);
        HRGN expected = CreateRectRgn(0, 0, 0, 0);
        if (before.top != after.top) {
            ++moves;
            HRGN a = CreateRectRgnIndirect(&before), b = CreateRectRgnIndirect(&after);
            CombineRgn(expected, a, b, RGN_OR);
            DeleteObject(a);
            DeleteObject(b);
            EXPECT_TRUE(EqualRgn(update, expected)) << "push " << i;
        } else {
            EXPECT_EQ(kind, NULLREGION) << "push " << i;
        }
        DeleteObject(expected);
        DeleteObject(update);
        if (before.top != after.top && moves % 2 == 1) ExpectPictureAsRepainted(bar);
    }
    EXPECT_GE(moves, 2);  // a track of some 60 pixels over 2,000 lines
    ExpectPictureAsRepainted(bar);
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

TEST(Win32ScrollBarRedraw, ARangeThatGrowsOrShrinksIsDrawnAtOnce) {
    Win32Rig rig;
    int32_t limit = 50;
    rig.box->SetNumLines(limit);
    for (int i = 0; i < 30; ++i) rig.box->AddLine(u"growing");
    ExpectPictureAsRepainted(rig.host.ScrollBarWindow());
    int32_t fewer = 10;
    rig.box->SetNumLines(fewer);
    EXPECT_EQ(GetScrollPos(rig.host.ScrollBarWindow(), SB_CTL), 9);
    ExpectPictureAsRepainted(rig.host.ScrollBarWindow());
    rig.box->Clear();
    rig.box->AddLine(u"one");
    EXPECT_EQ(GetScrollPos(rig.host.ScrollBarWindow(), SB_CTL), 0);
    ExpectPictureAsRepainted(rig.host.ScrollBarWindow());
}

}  // namespace
}  // namespace ambrel::test
