// Shaped lines in the control on the Windows run time, against the system's text engine:
// each wrapped row shows exactly the engine's own drawing of that row (ScriptStringOut)
// in the same font at the same place, no row starts inside a cluster and every row fits
// left of the scroll bar.
#include <gtest/gtest.h>

#include <usp10.h>

#include <string>
#include <vector>

#include "store/clsLines.h"
#include "support/win32/Win32Rig.h"
#include "text/Clusters.h"

namespace ambrel::test {
namespace {

// The engine's drawing of each row at its pixel row (top + r * pitch), in the control's
// colours, on a picture of width x height.
Pixels EngineRows(HDC like, HFONT font, const std::vector<std::u16string_view>& rows, int top,
                  int pitch, int width, int height, uint32_t fore, uint32_t back) {
    const HDC dc = CreateCompatibleDC(like);
    const HBITMAP bitmap = CreateCompatibleBitmap(like, width, height);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    const RECT all{0, 0, width, height};
    const HBRUSH brush = CreateSolidBrush(RGB((back >> 16) & 0xFF, (back >> 8) & 0xFF, back & 0xFF));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SetTextColor(dc, RGB((fore >> 16) & 0xFF, (fore >> 8) & 0xFF, fore & 0xFF));
    SetBkMode(dc, TRANSPARENT);
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::u16string row(rows[r]);
        SCRIPT_STRING_ANALYSIS ssa = nullptr;
        const HRESULT hr = ScriptStringAnalyse(
            dc, row.c_str(), static_cast<int>(row.size()), static_cast<int>(row.size() * 3 / 2 + 16), -1,
            SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &ssa);
        EXPECT_EQ(hr, S_OK) << "row " << r;
        if (FAILED(hr)) continue;
        ScriptStringOut(ssa, 0, top + static_cast<int>(r) * pitch, 0, nullptr, 0, 0, FALSE);
        ScriptStringFree(&ssa);
    }
    Pixels p = Pixels::Of(dc, width, height);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return p;
}

struct Sample {
    const char* what;
    std::u16string face;  // one that has every character of text
    std::u16string text;  // repeated until it wraps
};

TEST(Win32ShapedLines, EachRowShowsTheEnginesDrawingOfItAndRowsBreakBetweenClustersAndFit) {
    const std::vector<Sample> samples = {
        {"Hebrew", u"DejaVu Sans", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D2\u05D3\u05D5\u05DC"},
        {"Arabic", u"DejaVu Sans", u"\u0645\u0631\u062D\u0628\u0627 \u0644\u0627 \u0633\u0644\u0627\u0645\u0628\u0627\u0644\u0644\u0647"},
        {"mixed", u"DejaVu Sans", u"Error: \u05E7\u05D5\u05D1\u05E5 \u05D7\u05E1\u05E8 not found (code 42)"},
        {"marks", u"DejaVu Sans", u"cafe\u0301 nai\u0308ve Vie\u0323\u0302t"},
        {"Devanagari", u"Lohit Devanagari", u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E"},
        // Written without spaces: its rows break hard between clusters.
        {"Thai", u"Garuda", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A\u0E42\u0E25\u0E01"},
        {"emoji sequences", u"Symbola", u"ok \u2764\uFE0F \U0001F44D\U0001F3FD \U0001F1EF\U0001F1F5 \U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"CJK under the Western code page", u"WenQuanYi Micro Hei", u"\u65E5\u672C\u8A9E\u306E\u30ED\u30B0 log \u4E2D\u6587"},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.what);
        Win32Rig rig(320, 240);
        host::FontRef font = rig.host.NewStdFont();
        font->PutProperty(host::kFontName, host::Variant::Bstr(sample.face));
        font->PutProperty(host::kFontSize, host::Variant::R8(12));
        rig.box->SetFont(font);
        std::u16string text = sample.text;
        while (text.size() < 110) text += (sample.what[0] == 'T' ? u"" : u" ") + sample.text;
        rig.box->AddLine(text);
        Pump();
        ASSERT_TRUE(rig.callbacks.errors.empty());

        const clsLine& line = AmbrelBoxProbe::HistoryOf(*rig.box).Lines().Item(1);
        ASSERT_TRUE(line.IsShaped());
        ASSERT_TRUE(line.IsPlainWrap());
        ASSERT_GE(line.RowCount(), 2);
        host::Surface& buffer = rig.host.Buffer();
        const HDC dc = reinterpret_cast<HDC>(buffer.hDC());
        const host::RowLayout whole = buffer.Shaper()->LayoutRow(text);
        const double available = static_cast<double>(rig.host.ScaleWidth()) - rig.host.VPos().Width();
        std::vector<std::u16string_view> rows;
        for (int32_t r = 0; r < line.RowCount(); ++r) {
            const std::u16string_view row = line.Row(r);
            rows.push_back(row);
            const auto start = static_cast<int32_t>(row.data() - line.Text().data());
            EXPECT_TRUE(text::IsClusterBoundary(text, static_cast<size_t>(start))) << "row " << r;
            const host::LaidCluster& at = whole.clusters[static_cast<size_t>(host::ClusterOf(whole, start))];
            EXPECT_EQ(at.start, start) << "row " << r << " starts inside the engine's cluster";
            const host::RowLayout laid = buffer.Shaper()->LayoutRow(row);
            EXPECT_LE(laid.width, available) << "row " << r;
        }

        const Pixels screen = rig.Screen();
        const double rowTwips = static_cast<double>(buffer.TextHeight(u"Z"));
        const int top = buffer.PixelRow(static_cast<float>(rig.host.ScaleHeight() - rowTwips * line.RowCount()));
        const Pixels drawn =
            EngineRows(dc, static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT)), rows, top, buffer.RowPixels(),
                       screen.Width(), screen.Height(), PixelColour(rig.box->ForeColor()),
                       PixelColour(rig.box->BackColor()));
        const int textWidth = rig.host.Scale().PixelsX(available);
        int differ = 0, inked = 0;
        for (int y = 0; y < screen.Height(); ++y)
            for (int x = 0; x < textWidth; ++x) {
                differ += screen.At(x, y) != drawn.At(x, y);
                inked += drawn.At(x, y) != PixelColour(rig.box->BackColor());
            }
        EXPECT_GT(inked, 0);
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace
}  // namespace ambrel::test
