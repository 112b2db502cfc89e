// A history beyond 16 bits on the Windows run time: the real SCROLLBAR control carries
// the whole range, and a real drag of its thumb reaches every line.
#include <gtest/gtest.h>

#include <string>

#include "support/win32/Win32Rig.h"
#include "store/clsLines.h"

namespace ambrel::test {
namespace {

std::u16string LineText(int32_t n) {
    const std::string s = "line " + std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// Lines 1..count, the newest at the bottom, under a limit of count. All but the last go
// into the store directly; the last comes through AddLine, so vPos is the control's own.
void FillHistory(Win32Rig& rig, int32_t count) {
    clsLines& lines = AmbrelBoxProbe::HistoryOf(*rig.box).Lines();
    for (int32_t n = 1; n < count; ++n) lines.Add(LineText(n));
    int32_t limit = count;
    rig.box->SetNumLines(limit);
    rig.host.VPos().SetValue(count - 1);
    rig.box->AddLine(LineText(count));
    Pump();
}

// The text of the line the walk puts at the bottom edge.
std::u16string BottomLine(Win32Rig& rig) {
    std::u16string bottom;
    AmbrelBoxProbe::PictureOf(*rig.box).Walk([&](clsLine& line, double) {
        if (bottom.empty()) bottom = line.Text();
    });
    return bottom;
}

SCROLLINFO Shown(Win32Rig& rig) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_POS;
    GetScrollInfo(rig.host.VPosWindow(), SB_CTL, &si);
    return si;
}

// A press on the thumb, a move to pixel row toY of the scroll bar and the release, as the
// mouse sends them: the scroll bar's own tracking loop takes the move and the release
// from the queue, sends SB_THUMBTRACK and SB_THUMBPOSITION, and returns.
void DragThumb(Win32Rig& rig, int toY) {
    const HWND bar = rig.host.VPosWindow();
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &info));
    const int x = (info.rcScrollBar.right - info.rcScrollBar.left) / 2;
    const int y = (info.xyThumbTop + info.xyThumbBottom) / 2;
    PostMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, toY));
    PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, toY));
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    Pump();
}

TEST(Win32LongHistory, EveryRuleHoldsAndTheControlShowsTheWholeRange) {
    for (const int32_t count : {32768, 65536, 1000000}) {
        SCOPED_TRACE(count);
        Win32Rig rig;
        FillHistory(rig, count);
        host::ScrollBar& vPos = rig.host.VPos();
        const auto expect = [&](int32_t max, int32_t value, int32_t bottom, const char* what) {
            SCOPED_TRACE(what);
            EXPECT_EQ(vPos.Min(), 1);
            EXPECT_EQ(vPos.Max(), max);
            EXPECT_EQ(vPos.Value(), value);
            EXPECT_EQ(BottomLine(rig), LineText(bottom));
            const SCROLLINFO si = Shown(rig);  // the real control: position Value - Min
            EXPECT_EQ(si.nMin, 0);
            EXPECT_EQ(si.nMax, max - 1);
            EXPECT_EQ(si.nPos, value - 1);
        };
        expect(count, count, count, "the last line followed");
        rig.box->AddLine(LineText(count + 1));
        expect(count, count, count + 1, "full, newest showing");
        vPos.SetValue(count / 2);
        rig.box->AddLine(LineText(count + 2));  // full and held back: Value down by one
        expect(count, count / 2 - 1, count / 2 + 1, "full, scrolled back");
        int32_t wider = count + 10;
        rig.box->SetNumLines(wider);
        rig.box->AddLine(LineText(count + 3));
        expect(count + 1, count / 2 - 1, count / 2 + 1, "not full, scrolled back");
        int32_t quarter = count / 4;
        rig.box->SetNumLines(quarter);
        expect(quarter, quarter - 1, count + 2, "a narrower limit, scrolled back");
        EXPECT_TRUE(rig.callbacks.errors.empty());
    }
}

TEST(Win32LongHistory, ARealThumbDragReachesBothEndsAndTheMiddleOfAMillionLines) {
    Win32Rig rig;
    FillHistory(rig, 1000000);
    host::ScrollBar& vPos = rig.host.VPos();
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetScrollBarInfo(rig.host.VPosWindow(), OBJID_CLIENT, &info));
    const int height = info.rcScrollBar.bottom - info.rcScrollBar.top;

    DragThumb(rig, 0);  // to the top: the oldest line
    EXPECT_EQ(vPos.Value(), 1);
    EXPECT_EQ(BottomLine(rig), LineText(1));

    DragThumb(rig, height / 2);  // the middle: far above what 16 bits can count
    const int32_t middle = vPos.Value();
    EXPECT_GT(middle, 400000);
    EXPECT_LT(middle, 600000);
    EXPECT_EQ(BottomLine(rig), LineText(middle));
    EXPECT_EQ(Shown(rig).nPos, middle - 1);  // the thumb stays where it was let go

    DragThumb(rig, height);  // to the bottom: the newest line
    EXPECT_EQ(vPos.Value(), 1000000);
    EXPECT_EQ(BottomLine(rig), LineText(1000000));
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

}  // namespace
}  // namespace ambrel::test
