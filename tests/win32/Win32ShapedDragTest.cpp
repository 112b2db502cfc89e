// Drags of real mouse messages over lines the system's text engine lays out, with the
// engine itself as the reference: its ScriptString analysis of the same text in the
// same font gives each word's glyphs as an x range. A drag from the word's leftmost
// glyph to its rightmost raises StringSelected with the word, and the inverted pixels
// are exactly that range in the word's row; a click inside a user-perceived character
// takes all of it.
#include <gtest/gtest.h>

#include <usp10.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/win32/Win32Rig.h"

namespace ambrel::test {
namespace {

struct ShapedDragRig : Win32Rig {
    explicit ShapedDragRig(const std::u16string& face) : Win32Rig(700, 120) {
        host::FontRef f = host.NewStdFont();
        f->PutProperty(host::kFontName, host::Variant::Bstr(face));
        f->PutProperty(host::kFontSize, host::Variant::R8(12));
        box->SetFont(f);
        Pump();
    }
    void Show(const std::u16string& line) {
        box->AddLine(line);
        Pump();
        const int32_t lineHeight = AmbrelBoxProbe::PictureOf(*box).LineHeight();
        const int32_t top = static_cast<int32_t>(host.ScaleHeight()) - lineHeight;
        bandTop = host.Scale().PixelsY(top);
        bandBottom = host.Scale().PixelsY(top + lineHeight);
    }
    // The x range [left, right) in pixels of the glyphs of text's units [begin, end),
    // as the engine lays out text in the buffer's font.
    std::pair<int, int> GlyphsOf(const std::u16string& text, size_t begin, size_t end) {
        const HDC screen = reinterpret_cast<HDC>(host.Buffer().hDC());
        const HDC dc = CreateCompatibleDC(screen);
        const HGDIOBJ old = SelectObject(dc, GetCurrentObject(screen, OBJ_FONT));
        SCRIPT_STRING_ANALYSIS ssa = nullptr;
        int left = INT32_MAX, right = INT32_MIN;
        const HRESULT hr = ScriptStringAnalyse(
            dc, text.c_str(), static_cast<int>(text.size()), static_cast<int>(text.size() * 3 / 2 + 16), -1,
            SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &ssa);
        EXPECT_EQ(hr, S_OK);
        if (SUCCEEDED(hr)) {
            for (size_t cp = begin; cp < end; ++cp)
                for (const BOOL trailing : {FALSE, TRUE}) {
                    int x = 0;
                    EXPECT_EQ(ScriptStringCPtoX(ssa, static_cast<int>(cp), trailing, &x), S_OK);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            ScriptStringFree(&ssa);
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        return {left, right};
    }
    int Y() const { return (bandTop + bandBottom) / 2; }
    int bandTop = 0, bandBottom = 0;
};

struct Case {
    const char* what;
    std::u16string face;  // one that has every character of line
    std::u16string line;
    std::u16string word;  // dragged over from its leftmost glyph to its rightmost
    bool click;           // instead a press and release in the middle of its glyphs
};

const std::u16string kHebrew = u"\u05E7\u05D5\u05D1\u05E5", kHebrew2 = u"\u05D7\u05E1\u05E8";
const std::u16string kArabic = u"\u0645\u0631\u062D\u0628\u0627 \u0644\u0627 \u0633\u0644\u0627\u0645";
const std::u16string kEmoji =
    u"\u2764\uFE0F \U0001F44D\U0001F3FD \U0001F1EF\U0001F1F5 \U0001F468\u200D\U0001F469\u200D\U0001F467";

TEST(Win32ShapedDrag, ADragOverAWordsGlyphsRaisesTheWordAndInvertsThoseGlyphs) {
    const std::u16string hebrewLine = u"Error: " + kHebrew + u" " + kHebrew2 + u" not found (code 42)";
    const std::vector<Case> cases = {
        {"Hebrew", u"DejaVu Sans", hebrewLine, kHebrew, false},
        {"the other Hebrew word", u"DejaVu Sans", hebrewLine, kHebrew2, false},
        {"the number after the Hebrew", u"DejaVu Sans", hebrewLine, u"42", false},
        {"Arabic with lam-alef", u"DejaVu Sans", kArabic + u" (code 42)", u"\u0633\u0644\u0627\u0645", false},
        {"lam-alef alone", u"DejaVu Sans", kArabic + u" (code 42)", u"\u0644\u0627", false},
        {"the number after the Arabic", u"DejaVu Sans", kArabic + u" (code 42)", u"42", false},
        {"an accent on its base", u"DejaVu Sans", u"cafe\u0301 ok", u"cafe\u0301", false},
        {"a click on the accented letter", u"DejaVu Sans", u"cafe\u0301 ok", u"e\u0301", true},
        {"decomposed Vietnamese", u"DejaVu Sans", u"Sa\u0300i Go\u0300n", u"Go\u0300n", false},
        {"a click on a Vietnamese letter with its mark", u"DejaVu Sans", u"Sa\u0300i Go\u0300n", u"a\u0300", true},
        {"Devanagari", u"Lohit Devanagari", u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E",
         u"\u0926\u0941\u0928\u093F\u092F\u093E", false},
        {"a click on a letter with the vowel sign shown before it", u"Lohit Devanagari",
         u"\u0926\u0941\u0928\u093F\u092F\u093E", u"\u0928\u093F", true},
        {"Thai", u"Garuda", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A \u0E42\u0E25\u0E01",
         u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", false},
        {"a click on a letter with its tone mark", u"Garuda", u"\u0E14\u0E35\u0E49 ok", u"\u0E14\u0E35\u0E49", true},
        {"a heart with its variation selector", u"Symbola", kEmoji, u"\u2764\uFE0F", true},
        {"a thumb with its skin tone", u"Symbola", kEmoji, u"\U0001F44D\U0001F3FD", true},
        {"a flag", u"Symbola", kEmoji, u"\U0001F1EF\U0001F1F5", true},
        {"a family joined by ZWJ", u"Symbola", kEmoji, u"\U0001F468\u200D\U0001F469\u200D\U0001F467", true},
        {"CJK under the Western code page", u"WenQuanYi Micro Hei",
         u"\u65E5\u672C\u8A9E\u306E\u30ED\u30B0 log \u4E2D\u6587", u"\u8A9E\u306E\u30ED", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapedDragRig rig(c.face);
        rig.Show(c.line);
        const size_t at = c.line.find(c.word);
        ASSERT_NE(at, std::u16string::npos);
        const auto [left, right] = rig.GlyphsOf(c.line, at, at + c.word.size());
        ASSERT_LT(left + 4, right);
        const Pixels plain = rig.Screen();
        const int from = c.click ? (left + right) / 2 : left + 2, to = c.click ? from : right - 3;
        rig.Mouse(WM_LBUTTONDOWN, from, rig.Y(), MK_LBUTTON);
        rig.Mouse(WM_MOUSEMOVE, to, rig.Y(), MK_LBUTTON);
        const Pixels dragging = rig.Screen();
        int wrong = 0;
        for (int y = 0; y < plain.Height(); ++y)
            for (int x = 0; x < plain.Width(); ++x) {
                const bool inside = x >= left && x < right && y >= rig.bandTop && y < rig.bandBottom;
                const bool inverted = dragging.At(x, y) == (~plain.At(x, y) & 0x00FFFFFFu);
                if (inside != inverted && wrong++ < 3) ADD_FAILURE() << "pixel " << x << ", " << y;
            }
        EXPECT_EQ(wrong, 0) << "glyphs at [" << left << ", " << right << ")";
        rig.Mouse(WM_LBUTTONUP, to, rig.Y(), 0);
        EXPECT_EQ(rig.callbacks.selected, std::vector<std::u16string>{c.word});
        EXPECT_EQ(rig.Screen(), plain);
        EXPECT_TRUE(rig.callbacks.errors.empty());
    }
}

}  // namespace
}  // namespace ambrel::test
