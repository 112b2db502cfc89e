#include <gtest/gtest.h>

#include "support/win32/Win32Rig.h"

namespace ambrel::test {
namespace {

// Three one-row lines; row 1 (the bottom row) is the newest.
struct DragRig : Win32Rig {
    explicit DragRig(const win32::TwipScale& scale = win32::TwipScale::OfScreen())
        : Win32Rig(320, 240, scale) {
        for (const char16_t* s : {u"first line", u"second line", u"third line"}) box->AddLine(s);
        Pump();
        rowPixels = host.Scale().PixelsY(AmbrelBoxProbe::PictureOf(*box).LineHeight());
        height = Screen().Height();
    }
    // The middle of row r's band, in pixels from the top.
    int RowY(int r) const { return height - r * rowPixels + rowPixels / 2; }
    // The highlight rectangle of the whole text of a row, in display pixels.
    RECT WholeRow(const std::u16string& text, int r) {
        int32_t width = 0;
        for (char16_t c : text)
            width += AmbrelBoxProbe::PictureOf(*box).Widths()[host.GetCodePage().CharToCode(c)];
        const auto& s = host.Scale();
        const int32_t top = static_cast<int32_t>(host.ScaleHeight()) -
                            AmbrelBoxProbe::PictureOf(*box).LineHeight() * r;
        return {0, s.PixelsY(top), s.PixelsX(width),
                s.PixelsY(top + AmbrelBoxProbe::PictureOf(*box).LineHeight())};
    }
    int rowPixels = 0, height = 0;
};

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Presses on row 2, moves out of the window below and to the right (the range runs to
// the end of row 1), checks the inverted pixels, and releases out there.
void DragFromRowTwoOutOfTheWindow(const win32::TwipScale& scale) {
    DragRig rig(scale);
    const Pixels plain = rig.Screen();
    rig.Mouse(WM_LBUTTONDOWN, 1, rig.RowY(2), MK_LBUTTON);
    EXPECT_EQ(GetCapture(), rig.Display());
    rig.Mouse(WM_MOUSEMOVE, 400, rig.height + 30, MK_LBUTTON);
    const Pixels dragging = rig.Screen();
    const RECT row2 = rig.WholeRow(u"second line", 2), row1 = rig.WholeRow(u"third line", 1);
    int inverted = 0;
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x) {
            const bool changed = dragging.At(x, y) != plain.At(x, y);
            const bool highlighted = Inside(row2, x, y) || Inside(row1, x, y);
            ASSERT_EQ(changed, highlighted) << "pixel " << x << ", " << y;
            if (changed) {
                EXPECT_EQ(dragging.At(x, y), ~plain.At(x, y) & 0x00FFFFFFu);
                ++inverted;
            }
        }
    EXPECT_GT(inverted, 0);
    EXPECT_TRUE(rig.callbacks.selected.empty());

    rig.Mouse(WM_LBUTTONUP, 410, rig.height + 40, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(rig.callbacks.selected.size(), 1u);
    EXPECT_EQ(rig.callbacks.selected[0], u"second line\r\nthird line");
    EXPECT_EQ(rig.Screen(), plain);
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

TEST(Win32Drag, ADragOfRealMouseMessagesInvertsExactlyTheRangeAndRaisesItsText) {
    DragFromRowTwoOutOfTheWindow(win32::TwipScale::OfScreen());
}

TEST(Win32Drag, OnAnUnevenResolutionTheHighlightFollowsEachDirectionsOwnRatio) {
    DragFromRowTwoOutOfTheWindow(win32::TwipScale{15.0, 12.0});  // 96 across, 120 down
}

TEST(Win32Drag, AMoveAboveTheWindowSelectsUpToTheTopRowAndLinesAddedMeanwhileWait) {
    DragRig rig;
    rig.Mouse(WM_LBUTTONDOWN, 1, rig.RowY(1), MK_LBUTTON);
    rig.box->AddLine(u"arrived during the drag");
    rig.Mouse(WM_MOUSEMOVE, 5, -40, MK_LBUTTON);
    rig.Mouse(WM_LBUTTONUP, 5, -40, 0);
    ASSERT_EQ(rig.callbacks.selected.size(), 1u);
    // From column 1 of the snapshot's top row down to the press, on the rows shown at
    // the press: the line that arrived meanwhile is not among them.
    EXPECT_EQ(rig.callbacks.selected[0], u"first line\r\nsecond line\r\nt");
    // The queued line is shown after the event.
    EXPECT_EQ(AmbrelBoxProbe::HistoryOf(*rig.box).Lines().Count(), 4);
    EXPECT_FALSE(rig.box->LockDisplay());
}

TEST(Win32Drag, ARightOrMiddlePressOpensTheAboutDialogModallyAndStartsNoDrag) {
    for (const UINT press : {WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
        DragRig rig;
        std::vector<std::wstring> shown;
        rig.host.SetModalObserver([&](HWND form) {
            shown.push_back(Caption(form));
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
        });
        rig.Mouse(press, 10, rig.RowY(1), press == WM_RBUTTONDOWN ? MK_RBUTTON : MK_MBUTTON);
        rig.Mouse(press == WM_RBUTTONDOWN ? WM_RBUTTONUP : WM_MBUTTONUP, 10, rig.RowY(1), 0);
        rig.host.SetModalObserver(nullptr);
        EXPECT_EQ(shown, std::vector<std::wstring>{L"About Ambrelbox"});
        EXPECT_TRUE(rig.callbacks.selected.empty());
        EXPECT_FALSE(rig.box->LockDisplay());
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST(Win32Drag, ARightPressDuringADragOpensTheDialogAndTheNextReleaseEndsTheDrag) {
    DragRig rig;
    rig.host.SetModalObserver([](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0); });
    rig.Mouse(WM_LBUTTONDOWN, 1, rig.RowY(1), MK_LBUTTON);
    rig.Mouse(WM_RBUTTONDOWN, 1, rig.RowY(1), MK_LBUTTON | MK_RBUTTON);
    rig.host.SetModalObserver(nullptr);
    EXPECT_TRUE(rig.box->LockDisplay()) << "the drag is still in progress";
    rig.Mouse(WM_LBUTTONUP, 1, rig.RowY(1), 0);
    EXPECT_EQ(rig.callbacks.selected, std::vector<std::u16string>{u"t"});
    EXPECT_FALSE(rig.box->LockDisplay());
}

}  // namespace
}  // namespace ambrel::test
