// Which lines the text engine lays out: shaped text, and text with a character the font
// cannot show (the headless font lacks U+2600-27BF); every other line keeps the width
// path and hands out no layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/LinePicture.h"
#include "store/clsLines.h"
#include "support/ControlRig.h"

using namespace ambrel;
using ambrel::AmbrelBoxProbe;
using ambrel::test::ControlRig;

namespace {

TEST(EngineChoice, TheWrapChoosesTheEngineForShapedTextAndForCharactersTheFontLacks) {
    struct Case {
        const char16_t* text;
        bool engine;
    };
    const std::vector<Case> cases = {
        {u"plain ASCII", false},
        {u"caf\u00E9 na\u00EFve \u00BD", false},   // Latin-1: the table's own
        {u"\u65E5\u672C\u8A9E", false},             // CJK the headless font has
        {u"sun \u2600 and \u2764", true},           // symbols it lacks: fallback
        {u"\u05E9\u05DC\u05D5\u05DD", true},        // shaped
        {u"cafe\u0301", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        ControlRig rig;
        rig.Resize();
        rig.box->AddLine(c.text);
        clsLine& line = AmbrelBoxProbe::HistoryOf(*rig.box).Lines().Item(1);
        ASSERT_EQ(line.LastCalc(), AmbrelBoxProbe::PictureOf(*rig.box).CalcGen());
        EXPECT_EQ(line.UsesEngine(), c.engine);
        const auto layout = AmbrelBoxProbe::PictureOf(*rig.box).LayoutOf(line, line.Row(0));
        EXPECT_EQ(layout != nullptr, c.engine);
        if (layout) {
            EXPECT_EQ(layout->clusters.back().start + layout->clusters.back().length,
                      static_cast<int32_t>(line.Row(0).size()));
        }
    }
}

TEST(EngineChoice, APutBrokenLineAndANewTextGoBackToTheWidthPathUntilTheNextWrap) {
    ControlRig rig;
    rig.Resize();
    rig.box->AddLine(u"\u2600");
    clsLine& line = AmbrelBoxProbe::HistoryOf(*rig.box).Lines().Item(1);
    ASSERT_TRUE(line.UsesEngine());
    line.SetBrokenLine(u"\u2600");
    EXPECT_FALSE(line.UsesEngine());
    line.SetRowStarts({});
    line.SetUsesEngine(true);
    line.SetText(u"\u2601");
    EXPECT_FALSE(line.UsesEngine());
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(*rig.box).LayoutOf(line, line.Text()), nullptr);
}

}  // namespace
