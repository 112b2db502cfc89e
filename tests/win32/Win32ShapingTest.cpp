// The Windows run time's text engine against the system's own: for a table of lines in
// shaped scripts, the layout is as wide as the engine's ScriptString analysis of the
// same text in the same font, and the printed row has the pixels of the engine's own
// drawing of it (ScriptStringOut into a second device context). Then font fallback,
// and input too big for one call of the engine.
#include <gtest/gtest.h>

#include <usp10.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/win32/ScriptSamples.h"
#include "support/win32/Win32Rig.h"

namespace ambrel::test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int kWidth = 700;

struct Win32Shaping : ::testing::Test {
    RecordingCallbacks callbacks;
    win32::Win32Host host{GetModuleHandleW(nullptr), callbacks};
    host::Surface& s = host.Buffer();
    host::TextShaper& shaper = *s.Shaper();
    int pitch = 0;

    void SetUp() override {
        s.SetForeColor(kBlack);
        s.SetBackColor(kWhite);
        s.Font().PutProperty(host::kFontSize, host::Variant::Cy(host::Currency{120000}));
        Resize();
    }
    void Resize() {
        pitch = s.RowPixels();
        s.SetWidth(static_cast<float>(kWidth * 15));
        s.SetHeight(static_cast<float>(2 * pitch * 15));
        s.Cls();
    }
    void UseFace(const std::u16string& face) {
        s.Font().PutProperty(host::kFontName, host::Variant::Bstr(face));
        Resize();
    }
    HDC Dc() { return reinterpret_cast<HDC>(s.hDC()); }
    int Px(int32_t twips) const { return static_cast<int>(std::lround(twips / host.Scale().twipsPerPixelX)); }

    // The engine's own analysis of text in font, drawn black on white into a picture of
    // the buffer's size; its width through width.
    // check, when given, sees the analysis before it is drawn.
    Pixels EngineDrawing(const std::u16string& text, HFONT font, int* width,
                         const std::function<void(SCRIPT_STRING_ANALYSIS)>& check = {}) {
        const HDC dc = CreateCompatibleDC(Dc());
        const HBITMAP bitmap = CreateCompatibleBitmap(Dc(), kWidth, 2 * pitch);
        const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        const HGDIOBJ oldFont = SelectObject(dc, font);
        const RECT all{0, 0, kWidth, 2 * pitch};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        SCRIPT_STRING_ANALYSIS ssa = nullptr;
        const HRESULT hr = ScriptStringAnalyse(
            dc, text.c_str(), static_cast<int>(text.size()), static_cast<int>(text.size() * 3 / 2 + 16), -1,
            SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &ssa);
        EXPECT_EQ(hr, S_OK);
        *width = -1;
        if (SUCCEEDED(hr)) {
            *width = ScriptString_pSize(ssa)->cx;
            if (check) check(ssa);
            ScriptStringOut(ssa, 0, 0, 0, nullptr, 0, 0, FALSE);
            ScriptStringFree(&ssa);
        }
        Pixels p = Pixels::Of(dc, kWidth, 2 * pitch);
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return p;
    }
    // layout (of text) is as wide as the engine's analysis of text in font, and prints
    // what it draws.
    void ExpectAsTheEngine(const std::u16string& text, const host::RowLayout& layout, HFONT font,
                           const std::function<void(SCRIPT_STRING_ANALYSIS)>& check = {}) {
        const Pixels printed = Printed(text, layout);
        int width = 0;
        const Pixels drawn = EngineDrawing(text, font, &width, check);
        EXPECT_EQ(Px(layout.width), width);
        EXPECT_GT(printed.CountNot(kWhite), 0);
        EXPECT_TRUE(printed == drawn);
    }
    Pixels Printed(const std::u16string& text, const host::RowLayout& layout) {
        s.Cls();
        s.SetCurrentX(0);
        s.SetCurrentY(0);
        shaper.PrintLayout(text, layout, {}, 0);
        return Pixels::Of(Dc(), kWidth, 2 * pitch);
    }
};

struct Line {
    const char* what;
    std::u16string face;  // one that has every character of text
    std::u16string text;
};

TEST_F(Win32Shaping, LinesAreAsWideAsTheEnginesAnalysisAndPrintAsItDraws) {
    for (const ScriptSample& line : ScriptSamples()) {
        SCOPED_TRACE(line.what);
        UseFace(line.face);
        const host::RowLayout layout = shaper.LayoutRow(line.text);
        // The cluster under each pixel holds the character the engine finds there (an
        // edge between two clusters the engine gives to either).
        auto hits = [&](SCRIPT_STRING_ANALYSIS ssa) {
            for (int x = 0; x < Px(layout.width); ++x) {
                const int twips = static_cast<int>(x * host.Scale().twipsPerPixelX);
                const host::LaidHit hit = host::HitAt(layout, twips);
                if (Px(layout.clusters[static_cast<size_t>(hit.cluster)].left) == x) continue;
                int cp = -1, trailing = 0;
                ASSERT_EQ(ScriptStringXtoCP(ssa, x, &cp, &trailing), S_OK);
                ASSERT_EQ(hit.cluster, host::ClusterOf(layout, cp)) << "x " << x;
            }
        };
        ExpectAsTheEngine(line.text, layout, static_cast<HFONT>(GetCurrentObject(Dc(), OBJ_FONT)), hits);
    }
}

TEST_F(Win32Shaping, WhatTheFontLacksComesFromAFaceThatHasIt) {
    // The control's own font has none of these; each shapes as it does in the face listed
    // first for its script.
    const std::vector<Line> lines = {
        {"Devanagari", u"Lohit Devanagari", u"\u0928\u092E\u0938\u094D\u0924\u0947"},
        {"Thai", u"Garuda", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A"},
        {"CJK", u"WenQuanYi Micro Hei", u"\u65E5\u672C\u8A9E\u306E\u30ED\u30B0"},
        {"emoji", u"Symbola", u"\U0001F44D\U0001F680\U0001F44D"},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.what);
        LOGFONTW lf{};
        GetObjectW(GetCurrentObject(Dc(), OBJ_FONT), sizeof lf, &lf);
        lf.lfCharSet = DEFAULT_CHARSET;
        std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), L'\0');
        line.face.copy(reinterpret_cast<char16_t*>(lf.lfFaceName), LF_FACESIZE - 1);
        const HFONT face = CreateFontIndirectW(&lf);
        ExpectAsTheEngine(line.text, shaper.LayoutRow(line.text), face);
        DeleteObject(face);
    }
}

TEST_F(Win32Shaping, TextTooLongForOneCallIsLaidOutInPieces) {
    struct Big {
        const char* what;
        std::u16string text;
    };
    std::u16string hebrew;
    while (hebrew.size() < 2000000) hebrew += u"\u05D0\u05D1\u05D2 \u05D3\u05D4 ";
    hebrew.resize(2000000);
    const std::vector<Big> cases = {
        {"2,000,000 characters of Hebrew", hebrew},
        {"100,000 marks on one base", u"a" + std::u16string(100000, u'\u0301')},
        {"an unpaired surrogate and a joiner at the ends",
         std::u16string{u'\u200D', char16_t{0xD83D}, u' ', u'x', u' ', char16_t{0xDE00}, u'\u200D'}},
    };
    for (const Big& c : cases) {
        SCOPED_TRACE(c.what);
        const host::RowLayout layout = shaper.LayoutRow(c.text);
        int32_t next = 0;
        for (const auto& cl : layout.clusters) {
            ASSERT_EQ(cl.start, next);
            next += cl.length;
        }
        EXPECT_EQ(static_cast<size_t>(next), c.text.size());
        EXPECT_EQ(layout.visual.size(), layout.clusters.size());
        EXPECT_GT(layout.width, 0);
        Printed(c.text, layout);
    }
}

}  // namespace
}  // namespace ambrel::test
