// Text beyond the ANSI code page on the Windows run time: real GDI measurements in the
// system's code page. CTest runs this suite a second time under a Japanese locale, where
// Wine's ANSI code page is 932 (AMBREL_EXPECT_ACP names the code page the run expects).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/win32/Win32Rig.h"
#include "host/win32/Win32CodePage.h"
#include "layout/BeyondAnsiText.h"

namespace ambrel::test {
namespace {

struct Win32BeyondAnsiRig : Win32Rig {
    Win32BeyondAnsiRig() : Win32Rig(320, 240) {}  // 4800 x 3600 twips at 96 dpi
    BeyondAnsiRig Rig() {
        return {*box, host,
                [this](float x, float y, float x2, float y2) {
                    const auto& s = host.Scale();
                    Mouse(WM_LBUTTONDOWN, s.PixelsX(x), s.PixelsY(y), MK_LBUTTON);
                    Mouse(WM_MOUSEMOVE, s.PixelsX(x2), s.PixelsY(y2), MK_LBUTTON);
                    Mouse(WM_LBUTTONUP, s.PixelsX(x2), s.PixelsY(y2), 0);
                },
                [this] { return callbacks.selected; },
                [this] { return callbacks.errors.size(); },
                [this] {
                    InvalidateRect(Display(), nullptr, FALSE);
                    UpdateWindow(Display());
                    Pump();
                }};
    }
};

TEST(Win32BeyondAnsi, EveryTextWrapsByItsOwnWidthsAndComesBackWhole) {
    if (const char* expected = std::getenv("AMBREL_EXPECT_ACP")) {
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
    }
    RecordProperty("ansi_code_page", static_cast<int>(GetACP()));
    if (GetACP() == 932) {
        // The run the fault showed in: a kanji's code is double-byte, outside the table.
        const int32_t code = win32::Win32CodePage().CharToCode(u'\u6F22');
        EXPECT_TRUE(code < 0 || code > 255) << code;
    }
    for (const auto& c : BeyondAnsiCases()) {
        SCOPED_TRACE(c.name);
        Win32BeyondAnsiRig r;
        BeyondAnsiRig rig = r.Rig();
        CheckBeyondAnsi(rig, c.text);
    }
    SCOPED_TRACE("a pair where the break falls");
    Win32BeyondAnsiRig r;
    BeyondAnsiRig rig = r.Rig();
    const std::u16string text = PairAtTheBreak(r.host);
    CheckBeyondAnsi(rig, text);
    const auto rows = SplitRows(AmbrelBoxProbe::HistoryOf(*r.box).Lines().Item(1).BrokenLine());
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1].substr(0, 2), u"\U0001F600");
}

// The rows are measured whole as well, as GDI prints them: none reaches under the
// scroll bar.
TEST(Win32Wrap, OrdinaryLogLinesWrapIntoRowsLeftOfTheScrollBarAtEveryMargin) {
    for (int32_t margin : {15, 40}) {
        for (const std::u16string& text : OrdinaryLogLines()) {
            SCOPED_TRACE(std::to_string(margin) + " " + std::string(text.begin(), text.end()));
            Win32BeyondAnsiRig r;
            int32_t m = margin;
            r.box->SetMaxMargin(m);
            BeyondAnsiRig rig = r.Rig();
            CheckBeyondAnsi(rig, text);
            const double available =
                static_cast<double>(r.host.ScaleWidth()) - r.host.VPos().Width();
            for (const auto& row : SplitRows(AmbrelBoxProbe::HistoryOf(*r.box).Lines().Item(1).BrokenLine()))
                EXPECT_LE(static_cast<double>(r.host.Display().TextWidth(row)), available)
                    << std::string(row.begin(), row.end());
        }
    }
}

}  // namespace
}  // namespace ambrel::test
