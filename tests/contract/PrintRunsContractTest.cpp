// The contract of the surface calls that print a row of a coloured line: the font's
// average character width, and PrintRuns with its colours, background cells and tab
// stops. Every check reads pixels back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "contract/ContractHost.h"

using namespace ambrel;
using host::PrintRun;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

struct PrintRunsContract : ::testing::Test {
    std::unique_ptr<contract::ContractHost> rt = contract::MakeContractHost();
    host::Host& host = rt->Host();
    host::Surface& s = host.Buffer();
    int32_t width = 0, height = 0, pitch = 0, stop = 0;

    int32_t Pixels(float twips) const {
        return static_cast<int32_t>(std::lround(host.ScaleX(twips, host::kScaleTwips, host::kScalePixels)));
    }
    int32_t TextPixels(const std::u16string& t) { return Pixels(s.TextWidth(t)); }

    // Black on white, three rows high and wide enough for three tab stops.
    void SetUp() override {
        s.SetForeColor(kBlack);
        s.SetBackColor(kWhite);
        pitch = s.RowPixels();
        ASSERT_GT(pitch, 0);
        stop = 8 * Pixels(s.AveCharWidth());
        ASSERT_GT(stop, 0);
        width = 3 * stop + 20;
        height = 3 * pitch;
        s.SetWidth(host.ScaleX(static_cast<float>(width), host::kScalePixels, host::kScaleTwips));
        s.SetHeight(host.ScaleY(static_cast<float>(height), host::kScalePixels, host::kScaleTwips));
        s.Cls();
    }
    std::vector<uint32_t> Image() { return rt->BufferImage(width, height); }
    // How many pixels of [left, right) x [top, bottom) have the colour c.
    int32_t Count(int32_t left, int32_t right, int32_t top, int32_t bottom, uint32_t c) {
        int32_t n = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) n += rt->BufferPixel(x, y) == c;
        return n;
    }
    int32_t Area(int32_t left, int32_t right, int32_t top, int32_t bottom) const {
        return (right - left) * (bottom - top);
    }
    void PrintAt(float xPixels, const std::u16string& row, const std::vector<PrintRun>& runs,
                 int32_t firstRow) {
        s.SetCurrentX(host.ScaleX(xPixels, host::kScalePixels, host::kScaleTwips));
        s.SetCurrentY(0);
        s.PrintRuns(row, runs, firstRow);
    }
};

TEST_F(PrintRunsContract, AveCharWidthIsWholePixelsAndFollowsTheFont) {
    const float small = host.ScaleX(s.AveCharWidth(), host::kScaleTwips, host::kScalePixels);
    EXPECT_GT(small, 0);
    EXPECT_EQ(small, std::round(small));
    s.Font().PutProperty(host::kFontSize, host::Variant::Cy(host::Currency{240000}));
    const float large = host.ScaleX(s.AveCharWidth(), host::kScaleTwips, host::kScalePixels);
    EXPECT_EQ(large, std::round(large));
    EXPECT_GT(large, small * 2);
}

TEST_F(PrintRunsContract, RunsPrintInTheirColoursAndATabShowsItsBackground) {
    // "A" in the surface's colours, "B" red on blue, the tab on green, "CD" in black on
    // the surface's own back (no fill).
    const std::vector<PrintRun> runs = {
        {1, kRed, kBlue}, {2, kBlack, kGreen}, {3, kBlack, kWhite}};
    PrintAt(0, u"AB\tCD", runs, 0);
    EXPECT_EQ(s.CurrentX(), 0);
    EXPECT_EQ(s.PixelRow(s.CurrentY()), pitch);

    const int32_t a = TextPixels(u"A"), b = a + TextPixels(u"B"), cd = TextPixels(u"CD");
    ASSERT_LT(b, stop);
    // A: ink on white only.
    EXPECT_GT(Count(0, a, 0, pitch, kWhite), 0);
    EXPECT_LT(Count(0, a, 0, pitch, kWhite), Area(0, a, 0, pitch));
    EXPECT_EQ(Count(0, a, 0, pitch, kBlue) + Count(0, a, 0, pitch, kGreen), 0);
    // B: its whole cell, the row's height, is blue but for its ink; none of it is white.
    EXPECT_EQ(Count(a, b, 0, pitch, kWhite), 0);
    EXPECT_EQ(rt->BufferPixel(a, 0), kBlue);
    EXPECT_EQ(rt->BufferPixel(b - 1, pitch - 1), kBlue);
    EXPECT_LT(Count(a, b, 0, pitch, kBlue), Area(a, b, 0, pitch));
    // The tab: green from B's end to the stop, nothing printed on it.
    EXPECT_EQ(Count(b, stop, 0, pitch, kGreen), Area(b, stop, 0, pitch));
    // CD from the stop on, and nothing after it or below the row.
    EXPECT_LT(Count(stop, stop + cd, 0, pitch, kWhite), Area(stop, stop + cd, 0, pitch));
    EXPECT_EQ(Count(stop + cd + 1, width, 0, pitch, kWhite), Area(stop + cd + 1, width, 0, pitch));
    EXPECT_EQ(Count(0, width, pitch, height, kWhite), Area(0, width, pitch, height));
}

TEST_F(PrintRunsContract, TabStopsCountFromTheRowsStartAndATabOnAStopAdvancesAWholeOne) {
    const std::vector<PrintRun> tabsGreen = {{0, kBlack, kGreen}, {2, kBlack, kWhite}};
    struct Case {
        float x;           // CurrentX, pixels
        int32_t firstRow;  // a later row starts at x = 0 whatever CurrentX
        int32_t left;      // where the row starts
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {7, 0, 7}, {7, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " row " << c.firstRow);
        s.Cls();
        PrintAt(c.x, u"\t\tX", tabsGreen, c.firstRow);
        const int32_t top = c.firstRow * pitch, bottom = top + pitch;
        const int32_t xAt = c.left + 2 * stop, xEnd = xAt + TextPixels(u"X");
        EXPECT_EQ(Count(0, c.left, top, bottom, kWhite), Area(0, c.left, top, bottom));
        EXPECT_EQ(Count(c.left, xAt, top, bottom, kGreen), Area(c.left, xAt, top, bottom));
        EXPECT_LT(Count(xAt, xEnd, top, bottom, kWhite), Area(xAt, xEnd, top, bottom));
        EXPECT_EQ(Count(0, width, 0, top, kWhite), Area(0, width, 0, top));
    }
}

TEST_F(PrintRunsContract, ABackgroundStaysInsideTheBand) {
    const int32_t half = pitch / 2;
    s.BeginBand(0, half);
    PrintAt(0, u"\t", {{0, kBlack, kGreen}}, 0);
    s.EndBand();
    EXPECT_EQ(Count(0, stop, 0, half, kGreen), Area(0, stop, 0, half));
    EXPECT_EQ(Count(0, width, half, height, kWhite), Area(0, width, half, height));
}

TEST_F(PrintRunsContract, ARowInTheSurfacesColoursPrintsAsPrintFromPrintsIt) {
    const std::u16string row = u"Mixed gjpq WMA 0123";
    struct Case {
        const char* what;
        std::vector<PrintRun> runs;
        int32_t firstRow;
    };
    const std::vector<Case> cases = {
        {"no runs", {}, 0},
        {"runs in the surface's colours", {{0, kBlack, kWhite}, {4, kBlack, kWhite}}, 0},
        {"a later row", {{3, kBlack, kWhite}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.Cls();
        s.SetCurrentX(0);
        s.SetCurrentY(0);
        s.PrintFrom(row, c.firstRow);
        const float afterY = s.CurrentY();
        const std::vector<uint32_t> plain = Image();
        s.Cls();
        PrintAt(0, row, c.runs, c.firstRow);
        EXPECT_EQ(s.CurrentY(), afterY);
        EXPECT_EQ(Image(), plain);
        EXPECT_LT(std::count(plain.begin(), plain.end(), kWhite), static_cast<long>(plain.size()));
    }
}

}  // namespace
