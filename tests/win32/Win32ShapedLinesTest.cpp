// Shaped lines in the control on the Windows run time, against the system's text engine:
// each wrapped row shows exactly the engine's own drawing of that row (ScriptStringOut)
// in the same font at the same place, no row starts inside a cluster and every row fits
// left of the scroll bar.
#include <gtest/gtest.h>

#include <usp10.h>

#include <string>
#include <vector>

#include "store/clsLines.h"
#include "support/win32/ScriptSamples.h"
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

// A line of text repeated (joined by joint) until it wraps, in the control's font (face,
// 12 points; empty: the control's own), each row checked against the engine's drawing of
// it in drawnIn (empty: that same font). shaped: the text is not simple text; engine: the
// wrap is the engine's.
void CheckShapedRows(const std::u16string& face, const std::u16string& sampleText,
                     const std::u16string& joint, bool shaped, bool engine,
                     const std::u16string& drawnIn) {
    Win32Rig rig(320, 240);
    if (!face.empty()) {
        host::FontRef font = rig.host.NewStdFont();
        font->PutProperty(host::kFontName, host::Variant::Bstr(face));
        font->PutProperty(host::kFontSize, host::Variant::R8(12));
        rig.box->SetFont(font);
    }
    std::u16string text = sampleText;
    while (text.size() < 110) text += joint + sampleText;
    rig.box->AddLine(text);
    Pump();
    ASSERT_TRUE(rig.callbacks.errors.empty());

    const clsLine& line = AmbrelBoxProbe::HistoryOf(*rig.box).Lines().Item(1);
    EXPECT_EQ(line.IsShaped(), shaped);
    ASSERT_EQ(line.UsesEngine(), engine);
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

    // The reference font: the control's, or another face at the control's size.
    HFONT font = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
    HFONT made = nullptr;
    if (!drawnIn.empty()) {
        LOGFONTW lf{};
        GetObjectW(font, sizeof lf, &lf);
        lstrcpynW(lf.lfFaceName, reinterpret_cast<const wchar_t*>(drawnIn.c_str()), LF_FACESIZE);
        font = made = CreateFontIndirectW(&lf);
    }
    const Pixels screen = rig.Screen();
    const double rowTwips = static_cast<double>(buffer.TextHeight(u"Z"));
    const int top = buffer.PixelRow(static_cast<float>(rig.host.ScaleHeight() - rowTwips * line.RowCount()));
    const Pixels drawn = EngineRows(dc, font, rows, top, buffer.RowPixels(), screen.Width(), screen.Height(),
                                    PixelColour(rig.box->ForeColor()), PixelColour(rig.box->BackColor()));
    if (made) DeleteObject(made);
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

TEST(Win32ShapedLines, EachRowShowsTheEnginesDrawingOfItAndRowsBreakBetweenClustersAndFit) {
    for (const ScriptSample& sample : ScriptSamples()) {
        SCOPED_TRACE(sample.what);
        // Thai, written without spaces, breaks hard between its clusters. CJK is simple
        // text: in a face that has it, it keeps the width path and shows as the engine
        // draws it.
        const bool cjk = std::string(sample.what).rfind("CJK", 0) == 0;
        CheckShapedRows(sample.face, sample.text, std::string(sample.what) == "Thai" ? u"" : u" ", !cjk,
                        !cjk, u"");
    }
}

TEST(Win32ShapedLines, CharactersTheControlsFontLacksShowAsTheEngineDrawsThemInTheFallbackFace) {
    if (GetACP() != 1252) GTEST_SKIP() << "the Western code page's run";
    // Japanese and Chinese in the control's default font, which has none of them: simple
    // text on the width path, measured and printed in the linked CJK face, pixel for pixel
    // as the engine draws it in that face.
    CheckShapedRows(u"", u"\u65E5\u672C\u8A9E\u306E\u30ED\u30B0\u4E2D\u6587", u"", false, false,
                    u"WenQuanYi Micro Hei");
}

}  // namespace
}  // namespace ambrel::test

namespace ambrel::test {
namespace {

// Lines the engine splits into runs that start with a mark, which has nothing before it
// in its run to sit on: laid out, wrapped and drawn (Wine's engine read outside its
// buffers placing such a run).
TEST(Win32ShapedLines, RunsThatStartWithAMarkLayOutAndDraw) {
    const std::vector<std::u16string> lines = {
        u"\u0615 j\uD2FB\uBF6C\u71E5xsqr b\uFC9F",
        u"\u0615\u0627",
        u"thoe \u05B4ajb",
        u"\u0301\u0302 marks first, a joiner last\u200D",
    };
    Win32Rig rig(320, 240);
    for (const std::u16string& text : lines) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const host::RowLayout layout = rig.host.Buffer().Shaper()->LayoutRow(text);
        int32_t units = 0;
        for (const host::LaidCluster& c : layout.clusters) units += c.length;
        EXPECT_EQ(units, static_cast<int32_t>(text.size()));
        rig.box->AddLine(text);
    }
    Pump();
    EXPECT_TRUE(rig.callbacks.errors.empty());
    EXPECT_GT(rig.Screen().CountNot(PixelColour(rig.box->BackColor())), 0);
}

}  // namespace
}  // namespace ambrel::test
