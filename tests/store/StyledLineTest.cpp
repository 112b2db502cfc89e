// A line record of a line as a program wrote it: its visible text, its colour runs and
// its tab mark, and what each costs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/clsLines.h"
#include "text/LineStyle.h"

using namespace ambrel;

namespace {

std::u16string Esc(std::u16string s) {
    for (auto& c : s)
        if (c == u'\u241B') c = text::kEscape;
    return s;
}

TEST(StyledLine, TheRecordKeepsTheVisibleTextAndTheParsersRuns) {
    struct Case {
        std::u16string line;
        std::u16string visible;
        bool runs, tabs;
        bool shaped = false;  // the visible text needs the system's text engine
    };
    const std::vector<Case> cases = {
        {u"plain words", u"plain words", false, false},
        {u"at\tApp.run", u"at\tApp.run", false, true},
        {u"␛[31mdisk full␛[0m", u"disk full", true, false},
        {u"␛[38;2;1;2;3mx␛[48;2;4;5;6my␛[0m\tz", u"xy\tz", true, true},
        // A tab inside a sequence that is taken out leaves none in the text.
        {u"␛]0;a\tb\ax", u"x", false, false},
        // Only default colours: no runs to keep.
        {u"␛[0mok", u"ok", false, false},
        // An unfinished sequence is text.
        {u"bad␛[31", u"bad␛[31", false, false},
        // The scan reads the visible text: a coloured Hebrew word, a mark, a pair.
        {u"␛[31m\u05E9\u05DC\u05D5\u05DD␛[0m", u"\u05E9\u05DC\u05D5\u05DD", true, false, true},
        {u"cafe\u0301", u"cafe\u0301", false, false, true},
        {u"ok \U0001F600", u"ok \U0001F600", false, false, true},
    };
    for (const Case& c : cases) {
        const std::u16string line = Esc(c.line), visible = Esc(c.visible);
        SCOPED_TRACE(testing::Message() << "case of visible text length " << visible.size());
        clsLines lines;
        clsLine& record = lines.Add(line);
        EXPECT_EQ(record.Text(), visible);
        EXPECT_EQ(record.HasRuns(), c.runs);
        EXPECT_EQ(record.HasTabs(), c.tabs);
        EXPECT_EQ(record.IsShaped(), c.shaped);
        const text::StyledLine parsed = text::ParseLine(line);
        std::vector<text::ColorRun> runs{{9, 9, 9}};
        std::vector<uint32_t> colors{7};
        record.RunsInto(runs, colors);
        EXPECT_EQ(runs, parsed.runs);
        EXPECT_EQ(colors, c.runs ? parsed.trueColors : std::vector<uint32_t>{});

        // A wrap, a BrokenLine put and a new wrap keep the runs and the text.
        record.SetRowStarts({1});
        record.SetBrokenLine(u"x\r\ny");
        record.SetRowStarts({1});
        EXPECT_EQ(record.Text(), visible);
        record.RunsInto(runs, colors);
        EXPECT_EQ(runs, parsed.runs);
        EXPECT_EQ(record.Row(0), visible.substr(0, 1));

        // A new Text drops the colours.
        record.SetText(u"new\ttext");
        EXPECT_FALSE(record.HasRuns());
        EXPECT_TRUE(record.HasTabs());
        EXPECT_EQ(record.Text(), u"new\ttext");
    }
}

TEST(StyledLine, APlainLineCostsWhatItsTextCostsAndARunEightBytes) {
    // Colours live in the record's one block: the record itself does not grow.
    EXPECT_LE(sizeof(clsLine), 40u);

    const std::u16string text(80, u'x');
    clsLine asText, asLine;
    asText.SetText(text);
    asLine.SetLine(text);
    EXPECT_EQ(asLine.HeldBytes(), asText.HeldBytes());

    // Four runs in palette colours: the visible text plus 8 bytes a run.
    std::u16string coloured;
    for (int k = 0; k < 4; ++k) coloured += Esc(u"␛[3" + std::u16string(1, char16_t(u'1' + k)) + u"m") + text.substr(0, 20);
    clsLine styled;
    styled.SetLine(coloured);
    ASSERT_EQ(styled.Text(), text);
    EXPECT_EQ(styled.HeldBytes(), asText.HeldBytes() + 4 * 8);
}

}  // namespace
