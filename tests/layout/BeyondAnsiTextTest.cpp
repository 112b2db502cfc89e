// Text beyond the ANSI code page on the headless run time, under a single-byte and a
// double-byte code page.
#include <gtest/gtest.h>

#include "host/headless/HeadlessHost.h"
#include "host/headless/Windows932.h"
#include "layout/BeyondAnsiText.h"
#include "layout/CharWidths.h"

using namespace ambrel;
using namespace ambrel::headless;

namespace {

// The control at 4800 x 3600 twips, 15 twips a pixel, in the standard font's metrics.
struct HeadlessBeyondAnsi {
    // The inline lambda fills the options while the member list runs, because the host needs its
    // code page at construction and the box is then built on that host. The resize at the end
    // gives the control its first wrap generation, without which added lines would have no rows.
    explicit HeadlessBeyondAnsi(const host::CodePage* codePage)
        : host([&] {
              HeadlessOptions o;
              o.codePage = codePage;
              return o;
          }()),
          box(host) {
        host.DeliverResize(host.ScaleWidth(), host.ScaleHeight());
    }
    // The callbacks capture this, so the rig must not outlive the struct it came from, nor may
    // that struct be moved. Callers keep both as locals, the struct declared first.
    test::BeyondAnsiRig Rig() {
        return {box, host,
                [this](float x, float y, float x2, float y2) {
                    host.DeliverMouseDown(1, 0, x, y);
                    host.DeliverMouseMove(1, 0, x2, y2);
                    host.DeliverMouseUp(1, 0, x2, y2);
                },
                [this] { return host.SelectedTexts(); },
                [this] { return host.Errors().size(); },
                [this] { host.DeliverPaint(); }};
    }
    // The host must stay declared before the box: members are built in this order and destroyed in
    // reverse, so the box always has a live host.
    HeadlessHost host;
    AmbrelBox box;
};

struct BeyondAnsi : ::testing::TestWithParam<const char*> {
    // Returns a pointer into the fixture for "932", valid until the test body ends, and null for
    // any other parameter, here "1252".
    const host::CodePage* CodePage() {
        return std::string(GetParam()) == "932" ? static_cast<const host::CodePage*>(&japanese)
                                                : nullptr;
    }
    Windows932 japanese;
};

TEST_P(BeyondAnsi, EveryTextWrapsByItsOwnWidthsAndComesBackWhole) {
    for (const auto& c : test::BeyondAnsiCases()) {
        SCOPED_TRACE(c.name);
        // A new control for each case, so no lines or measured widths carry over from the case
        // before.
        HeadlessBeyondAnsi r(CodePage());
        test::BeyondAnsiRig rig = r.Rig();
        test::CheckBeyondAnsi(rig, c.text);
    }
    SCOPED_TRACE("a pair where the break falls");
    HeadlessBeyondAnsi r(CodePage());
    test::BeyondAnsiRig rig = r.Rig();
    // The text is worked out from this host's own metrics, so it has to be built after the host
    // has its code page and size.
    const std::u16string text = test::PairAtTheBreak(r.host);
    test::CheckBeyondAnsi(rig, text);
    // The pair starts the second row, whole.
    const auto rows = test::SplitRows(AmbrelBoxProbe::HistoryOf(r.box).Lines().Item(1).BrokenLine());
    // Stops the test here if nothing wrapped, since the next line indexes the second row. U+1F600
    // is two UTF-16 units, hence the substr of 2.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1].substr(0, 2), u"\U0001F600");
}

TEST(BeyondAnsiWrap, OrdinaryLogLinesWrapIntoRowsThatFitAtEveryMargin) {
    for (int32_t margin : {15, 40}) {
        for (const std::u16string& text : test::OrdinaryLogLines()) {
            SCOPED_TRACE(std::to_string(margin) + " " + std::string(text.begin(), text.end()));
            HeadlessBeyondAnsi r(nullptr);
            // The setter gets a copy, so the loop's margin stays as it is for the texts that
            // follow.
            int32_t m = margin;
            r.box.SetMaxMargin(m);
            test::BeyondAnsiRig rig = r.Rig();
            test::CheckBeyondAnsi(rig, text);
        }
    }
}

// The line is first wrapped in the standard font, which fills the measured widths, then wrapped
// again in the larger one. The expected rows are computed from widths taken after the change, so a
// width left over from the old font would shift the breaks.
TEST(BeyondAnsiFont, ANewFontMeasuresTheCharactersWithoutAnAnsiCodeAgain) {
    HeadlessBeyondAnsi r(nullptr);
    const std::u16string text = test::BeyondAnsiCases()[0].text;  // CJK, no spaces
    r.box.AddLine(text);
    host::FontRef big = r.host.NewStdFont();
    big->PutProperty(host::kFontSize, host::Variant::R8(16.5));
    r.box.SetFont(big);
    r.host.DeliverResize(r.host.ScaleWidth(), r.host.ScaleHeight());  // wraps again
    const std::u16string broken = AmbrelBoxProbe::HistoryOf(r.box).Lines().Item(1).BrokenLine();
    // The room for text is the client width less the scroll bar's.
    const double available = static_cast<double>(r.host.ScaleWidth()) - r.host.VPos().Width();
    const auto expected = test::WrapRule(text, test::OwnWidths(r.host, text), available,
                                         r.box.MaxMargin());
    const auto rows = test::SplitRows(broken);
    ASSERT_EQ(rows.size(), expected.size());
    // Running offset of each row in the unbroken text. The expected starts include 0 for the first
    // row, so there are as many starts as rows, and the size check above keeps expected[k] in
    // range.
    size_t at = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(static_cast<int32_t>(at), expected[k]);
        at += rows[k].size();
    }
}

// The values are the strings CodePage() compares against, and the lambda turns them into the test
// name endings cp1252 and cp932.
INSTANTIATE_TEST_SUITE_P(CodePages, BeyondAnsi, ::testing::Values("1252", "932"),
                         [](const auto& info) { return std::string("cp") + info.param; });

// The width rule itself: which characters keep their table entry, which are measured,
// and when measured widths are forgotten.
TEST(CharWidths, OnlyRoundTripSingleBytesUseTheTableAndMeasuredWidthsLastUntilForget) {
    // A surface that counts its measurements. Only TextWidth matters to the rule under test; the
    // other members return fixed values or do nothing, and Font() aborts because there is no font
    // to hand out.
    struct CountingSurface final : host::Surface {
        // Every character but 'a' measures as 7 units; a pair as 30.
        void Cls() override {}
        float CurrentX() const override { return 0; }
        void SetCurrentX(float) override {}
        float CurrentY() const override { return 0; }
        void SetCurrentY(float) override {}
        void Print(const std::u16string&) override {}
        void PrintFrom(const std::u16string&, int32_t) override {}
        void PrintRuns(std::u16string_view, const std::vector<host::PrintRun>&, int32_t) override {}
        int32_t RowPixels() override { return 1; }
        int32_t PixelRow(float) override { return 0; }
        void MoveRows(int32_t) override {}
        void BeginBand(int32_t, int32_t) override {}
        void EndBand() override {}
        // The length alone picks the answer, so a pair gets its 30 only when both of its units are
        // passed in one string.
        float TextWidth(const std::u16string& t) override {
            ++calls;
            return t.size() == 2 ? 30.4f : 7.5f;  // rounded half to even: 30 and 8
        }
        float TextHeight(const std::u16string&) override { return 1; }
        float AveCharWidth() override { return 1; }
        host::OleColor ForeColor() const override { return 0; }
        void SetForeColor(host::OleColor) override {}
        host::OleColor BackColor() const override { return 0; }
        void SetBackColor(host::OleColor) override {}
        host::StdFont& Font() override { std::abort(); }
        float Left() const override { return 0; }
        void SetLeft(float) override {}
        float Top() const override { return 0; }
        void SetTop(float) override {}
        float Width() const override { return 0; }
        void SetWidth(float) override {}
        float Height() const override { return 0; }
        void SetHeight(float) override {}
        bool AutoRedraw() const override { return false; }
        host::DcHandle hDC() override { return 0; }
        int calls = 0;
    } surface;
    // Entries start at 1000, far from the measured 8 and 30, so a result shows where it came from:
    // U+00E9 is 1233 from the table and 8 from the surface.
    std::array<int32_t, 256> table{};
    for (int32_t i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = 1000 + i;

    for (const char* page : {"1252", "932"}) {
        SCOPED_TRACE(page);
        Windows1252 western;
        Windows932 japanese;
        const host::CodePage& cp = std::string(page) == "932"
                                       ? static_cast<const host::CodePage&>(japanese)
                                       : western;
        layout::CharWidths widths(cp, table, surface);
        // The surface is shared by both passes, so the count starts again here, after anything the
        // constructor may have measured.
        surface.calls = 0;
        // ASCII keeps its entry under both; U+00E9 and U+20AC only under 1252; a
        // best-fit letter, a default-character one, a double-byte one and surrogates are
        // measured.
        EXPECT_EQ(widths.WidthAt(u"A", 0), 1000 + 'A');
        const bool western1252 = &cp == &western;
        EXPECT_EQ(widths.WidthAt(u"\u00E9", 0), western1252 ? 1000 + 0xE9 : 8);
        EXPECT_EQ(widths.WidthAt(u"\u20AC", 0), western1252 ? 1000 + 0x80 : 8);
        EXPECT_EQ(widths.WidthAt(u"\uFF71", 0), western1252 ? 8 : 1000 + 0xB1);  // half-width
        for (const char16_t* one : {u"\u0101", u"\u4E00", u"\u0416", u"\xD800", u"\xDC00"})
            EXPECT_EQ(widths.WidthAt(one, 0), 8);
        const std::u16string pair = u"\U0001F600";
        EXPECT_EQ(widths.WidthAt(pair, 0), 30);
        // The second unit adds nothing, so summing the widths unit by unit counts a pair once.
        EXPECT_EQ(widths.WidthAt(pair, 1), 0);
        // Seven different texts have been measured under 1252 (the half-width letter, the five in
        // the loop and the pair) and eight under 932, where U+00E9 and U+20AC replace the
        // half-width letter.
        const int measured = surface.calls;
        // Asked again, nothing is measured again, and the table shows its new values.
        table['A'] = 5;
        EXPECT_EQ(widths.WidthAt(u"\u4E00", 0), 8);
        EXPECT_EQ(widths.WidthAt(pair, 0), 30);
        EXPECT_EQ(widths.WidthAt(u"A", 0), 5);
        EXPECT_EQ(surface.calls, measured);
        // One kept width for each call means that no text was measured twice.
        EXPECT_EQ(widths.MeasuredCount(), static_cast<size_t>(measured));
        widths.Forget();
        EXPECT_EQ(widths.MeasuredCount(), 0u);
        EXPECT_EQ(widths.WidthAt(u"\u4E00", 0), 8);
        // Exactly one more call: the forgotten character is measured afresh, and only when it is
        // asked for.
        EXPECT_EQ(surface.calls, measured + 1);
        // The table outlives this pass, and the next page's first check expects 1065 for 'A'
        // again.
        table['A'] = 1000 + 'A';
    }
}

}  // namespace
