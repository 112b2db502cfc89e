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
