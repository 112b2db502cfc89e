// A control nobody sees on the Windows run time: hidden, unsited or of zero size, a push
// prints nothing and gives the scroll bar control nothing until it is asked; the first
// showing draws the picture of a control shown all along, and the real scroll bar shows
// the same range and position.
#include <gtest/gtest.h>

#include <string>

#include "support/win32/Win32Rig.h"
#include "host/win32/Win32ScrollBar.h"

namespace ambrel::test {
namespace {

constexpr int kWidth = 320, kHeight = 240;

Pixels BufferPixels(win32::Win32Host& host) {
    const auto dc = reinterpret_cast<HDC>(host.Buffer().hDC());
    const win32::TwipScale& s = host.Scale();
    return Pixels::Of(dc, s.PixelsX(host.Buffer().Width()), s.PixelsY(host.Buffer().Height()));
}

SCROLLINFO ScrollInfoOf(HWND bar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_POS;
    EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
    return si;
}

void Push(AmbrelBox& box, int from, int count) {
    for (int i = from; i < from + count; ++i) {
        const std::string text = "line " + std::to_string(i) + (i % 4 == 0 ? " that runs on far past the right edge of the view" : "");
        box.AddLine(std::u16string(text.begin(), text.end()));
    }
}

TEST(Win32HiddenDisplay, LinesPushedWhileNotShownAreDrawnOnceAtTheShowingAsAControlShownAllAlong) {
    enum class Way { Hidden, Unsited, ZeroSize };
    const struct {
        const char* what;
        Way way;
    } cases[] = {{"hidden", Way::Hidden}, {"unsited", Way::Unsited}, {"of zero size", Way::ZeroSize}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Win32Rig shown(kWidth, kHeight), hidden(kWidth, kHeight);
        SetWindowPos(hidden.form.Get(), HWND_TOP, kWidth + 40, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        int32_t limit = 60;
        for (Win32Rig* rig : {&shown, &hidden}) {
            rig->box->SetNumLines(limit);
            Push(*rig->box, 1, 5);
        }
        Pump();

        switch (c.way) {
            case Way::Hidden: hidden.host.Show(false); break;
            case Way::Unsited: hidden.host.SetParentWindow(nullptr); break;
            case Way::ZeroSize: hidden.host.SetBounds(RECT{0, 0, 0, 0}); break;
        }
        Pump();
        ASSERT_FALSE(hidden.host.DisplayShown());
        if (c.way != Way::ZeroSize) {
            EXPECT_FALSE(IsWindowVisible(hidden.host.Window()));
        }
        const Pixels buffer = BufferPixels(hidden.host);
        // Past the limit: the range stops moving and the oldest lines go.
        Push(*shown.box, 6, 80);
        Push(*hidden.box, 6, 80);
        EXPECT_TRUE(AmbrelBoxProbe::PictureOf(*hidden.box).BufferBehind());
        if (c.way != Way::ZeroSize) {
            EXPECT_TRUE(BufferPixels(hidden.host) == buffer) << "nothing printed";
            EXPECT_FALSE(BufferPixels(shown.host) == buffer) << "the lines pushed change the picture";
        }
        // The model moved; the control was given none of it, until it is asked.
        auto& bar = hidden.host.VPos();
        EXPECT_EQ(bar.Max(), shown.host.VPos().Max());
        EXPECT_EQ(bar.Value(), shown.host.VPos().Value());
        EXPECT_EQ(bar.Min(), shown.host.VPos().Min());
        EXPECT_TRUE(dynamic_cast<win32::Win32ScrollBar&>(bar).WritePending());
        const SCROLLINFO asked = ScrollInfoOf(hidden.host.VPosWindow());
        EXPECT_EQ(asked.nMax, std::abs(bar.Max() - bar.Min()));
        EXPECT_EQ(asked.nPos, std::abs(bar.Value() - bar.Min()));

        switch (c.way) {
            case Way::Hidden: hidden.host.Show(true); break;
            case Way::Unsited:
                hidden.host.SetParentWindow(hidden.form.Get());
                hidden.host.SetBounds(RECT{0, 0, kWidth, kHeight});
                hidden.host.Show(true);
                break;
            case Way::ZeroSize: hidden.host.SetBounds(RECT{0, 0, kWidth, kHeight}); break;
        }
        PumpPastThumbRepaint(shown.host);
        PumpPastThumbRepaint(hidden.host);
        EXPECT_FALSE(AmbrelBoxProbe::PictureOf(*hidden.box).BufferBehind());
        EXPECT_TRUE(hidden.Screen() == shown.Screen()) << "the display and the bar as shown all along";
        EXPECT_TRUE(BufferPixels(hidden.host) == BufferPixels(shown.host));
        const SCROLLINFO a = ScrollInfoOf(hidden.host.VPosWindow()), b = ScrollInfoOf(shown.host.VPosWindow());
        EXPECT_EQ(a.nMax, b.nMax);
        EXPECT_EQ(a.nPos, b.nPos);
        EXPECT_TRUE(hidden.callbacks.errors.empty());
    }
}

}  // namespace
}  // namespace ambrel::test
