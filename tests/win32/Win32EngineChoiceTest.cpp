// Which lines the system's text engine lays out on the Windows run time: a line with a
// character the control's font has no glyph for goes to the engine (whose fallback finds
// a face), and the same line in a font that has every glyph keeps the width path.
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

TEST(Win32EngineChoice, CharactersTheFontLacksGoToTheEngineAndAFontWithThemKeepsTheWidthPath) {
    if (GetACP() != 1252) GTEST_SKIP() << "the Western code page's run";
    const std::u16string japanese = u"\u30A8\u30E9\u30FC \u63A5\u7D9A";
    {
        Win32Rig rig;  // the control's default font, which has no kana or kanji
        ASSERT_TRUE(rig.host.Display().LacksGlyph(u'\u30A8')) << "the default font has kana";
        ASSERT_FALSE(rig.host.Display().LacksGlyph(u'\u00E9'));
        EXPECT_FALSE(WrappedByEngine(rig, u"plain ASCII and caf\u00E9"));
        EXPECT_TRUE(WrappedByEngine(rig, japanese));
        EXPECT_TRUE(WrappedByEngine(rig, u"\u05E9\u05DC\u05D5\u05DD"));  // shaped in any font
    }
    {
        Win32Rig rig;
        host::FontRef f = rig.host.NewStdFont();
        f->PutProperty(host::kFontName, host::Variant::Bstr(u"WenQuanYi Micro Hei"));
        rig.box->SetFont(f);
        Pump();
        ASSERT_FALSE(rig.host.Display().LacksGlyph(u'\u30A8'));
        EXPECT_FALSE(WrappedByEngine(rig, japanese));
    }
}

}  // namespace
}  // namespace ambrel::test
