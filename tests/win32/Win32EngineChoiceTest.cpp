// Which lines the system's text engine lays out on the Windows run time: only text the
// width table cannot place. A character the control's font has no glyph for keeps the
// width path: the surfaces measure and print it in a fallback face that has it (font
// linking), the face the engine's fallback would take.
#include <gtest/gtest.h>

#include <string>

#include "support/win32/Win32Rig.h"

namespace ambrel::test {
namespace {

bool WrappedByEngine(Win32Rig& rig, const std::u16string& text) {
    rig.box->AddLine(text);
    Pump();
    const clsLine& line = AmbrelBoxProbe::HistoryOf(*rig.box).Lines().Item(1);
    EXPECT_EQ(line.LastCalc(), AmbrelBoxProbe::PictureOf(*rig.box).CalcGen());
    return line.UsesEngine();
}

TEST(Win32EngineChoice, ShapedTextGoesToTheEngineAndCharactersTheFontLacksAreMeasuredInTheLinkedFace) {
    if (GetACP() != 1252) GTEST_SKIP() << "the Western code page's run";
    const std::u16string japanese = u"\u30A8\u30E9\u30FC \u63A5\u7D9A";
    Win32Rig rig;  // the control's default font, which has no kana or kanji
    ASSERT_TRUE(rig.host.Display().LacksGlyph(u'\u30A8')) << "the default font has kana";
    ASSERT_FALSE(rig.host.Display().LacksGlyph(u'\u00E9'));
    EXPECT_FALSE(WrappedByEngine(rig, u"plain ASCII and caf\u00E9"));
    EXPECT_FALSE(WrappedByEngine(rig, japanese));
    EXPECT_TRUE(WrappedByEngine(rig, u"\u05E9\u05DC\u05D5\u05DD"));  // shaped in any font

    // The same characters in a control whose font is the CJK face, at the same size:
    // they measure what the linked face gives them, and 'a' what the control's font does.
    Win32Rig cjk;
    host::FontRef f = cjk.host.NewStdFont();
    f->PutProperty(host::kFontName, host::Variant::Bstr(u"WenQuanYi Micro Hei"));
    f->PutProperty(host::kFontSize, rig.box->Font()->GetProperty(host::kFontSize));
    cjk.box->SetFont(f);
    Pump();
    ASSERT_FALSE(cjk.host.Display().LacksGlyph(u'\u30A8'));
    EXPECT_FALSE(WrappedByEngine(cjk, japanese));
    layout::LinePicture& linked = AmbrelBoxProbe::PictureOf(*rig.box);
    layout::LinePicture& own = AmbrelBoxProbe::PictureOf(*cjk.box);
    for (size_t i = 0; i < japanese.size(); ++i) {
        if (japanese[i] == u' ') continue;
        EXPECT_EQ(linked.CharWidth(japanese, i), own.CharWidth(japanese, i)) << "unit " << i;
    }
    EXPECT_NE(linked.CharWidth(u"a", 0), own.CharWidth(u"a", 0));
}

}  // namespace
}  // namespace ambrel::test
