#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "contract/ContractHost.h"
#include "host/Collection.h"

using namespace ambrel;

namespace {

// Counts the scroll bar's Change events and the Value each one saw.
struct ChangeLog final : host::ControlEvents {
    explicit ChangeLog(host::ScrollBar& bar) : bar(bar) {}
    void Resize() override {}
    void DisplayPaint() override {}
    void DisplayMouseDown(int16_t, int16_t, float&, float&) override {}
    void DisplayMouseMove(int16_t, int16_t, float&, float&) override {}
    void DisplayMouseUp(int16_t, int16_t, float&, float&) override {}
    void VPosChange() override { seen.push_back(bar.Value()); }
    void MouseWheel(int32_t, int32_t) override {}
    bool KeyDown(int16_t, int16_t) override { return false; }
    host::ScrollBar& bar;
    std::vector<int32_t> seen;
};

struct RunTimeContract : ::testing::Test {
    std::unique_ptr<contract::ContractHost> rt = contract::MakeContractHost();
    host::Host& host = rt->Host();
    host::ScrollBar& bar = host.VPos();
    ChangeLog log{bar};
    void SetUp() override { host.SetEvents(&log); }
    void TearDown() override { host.SetEvents(nullptr); }
};

TEST_F(RunTimeContract, ScrollBarKeepsValueInRangeAndRaisesChangeInsideTheWriteOnlyWhenItMoves) {
    EXPECT_EQ(bar.Min(), 0);  // the settings of creation
    EXPECT_EQ(bar.Max(), 0);
    EXPECT_EQ(bar.Value(), 0);
    bar.SetMin(1);  // Max below Min is accepted; Value 0 lies between them
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_TRUE(log.seen.empty());
    bar.SetMax(30000);
    EXPECT_EQ(bar.Value(), 1);
    bar.SetValue(29999);
    bar.SetValue(29999);  // no change, no event
    EXPECT_EQ(log.seen, (std::vector<int32_t>{1, 29999}));

    bar.SetMax(7);  // below Value: Value follows, with one Change seeing the new value
    EXPECT_EQ(bar.Value(), 7);
    EXPECT_EQ(log.seen.back(), 7);
    bar.SetMax(7);
    bar.SetMin(1);
    EXPECT_EQ(log.seen.size(), 3u);

    bar.SetMax(-5);  // below Min: Value moves to the nearer end of [-5, 1]
    EXPECT_EQ(bar.Max(), -5);
    EXPECT_EQ(bar.Value(), 1);
    bar.SetValue(-5);
    EXPECT_EQ(bar.Value(), -5);
    bar.SetMax(32767);
    bar.SetMin(-32768);
    bar.SetValue(32767);
    EXPECT_EQ(bar.Value(), 32767);
    EXPECT_EQ(bar.LargeChange(), 10);

    // The range is signed 32-bit: a history of any length is counted.
    bar.SetMin(1);
    bar.SetMax(2147483647);
    EXPECT_EQ(bar.Value(), 32767);
    bar.SetValue(2147483647);
    EXPECT_EQ(bar.Value(), 2147483647);
    EXPECT_EQ(log.seen.back(), 2147483647);
    bar.SetMax(1000000);  // Value follows Max down
    EXPECT_EQ(bar.Value(), 1000000);
    bar.SetMin(-2147483647 - 1);
    bar.SetMax(2147483647);
    bar.SetValue(-2147483647 - 1);
    EXPECT_EQ(bar.Value(), -2147483647 - 1);
}

// A page is one position or more on every run time: the control sets 10 and relies on a
// page that moves.
TEST_F(RunTimeContract, LargeChangeBelowOneRaisesInvalidPropertyValueAndKeepsThePage) {
    for (int32_t refused : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(refused);
        try {
            bar.SetLargeChange(refused);
            ADD_FAILURE() << "a page below 1 was accepted";
        } catch (const host::RuntimeError& e) {
            EXPECT_EQ(e.Number(), host::ErrorNumber::InvalidPropertyValue);
        }
        EXPECT_EQ(bar.LargeChange(), 10);
    }
    for (int32_t taken : {1, INT32_MAX, 10}) {
        bar.SetLargeChange(taken);
        EXPECT_EQ(bar.LargeChange(), taken);
    }
    EXPECT_TRUE(log.seen.empty());  // the page moves no Value
}

// The ink of one row band: whether any pixel in [0, width) x [top, top + height) differs
// from the background.
bool BandHasInk(contract::ContractHost& rt, int32_t top, int32_t height, int32_t width,
                uint32_t back) {
    for (int32_t y = top; y < top + height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (rt.BufferPixel(x, y) != back) return true;
    return false;
}

TEST_F(RunTimeContract, PrintStartsANewRowAtTheLeftEdgeOneTextHeightLowerForEachCrLf) {
    host::Surface& s = host.Buffer();
    s.SetWidth(3000);
    s.SetHeight(1500);
    s.SetForeColor(0x000000);
    s.SetBackColor(0xFFFFFF);
    const auto pxX = [&](float twips) {
        return static_cast<int32_t>(std::lround(host.ScaleX(twips, 1, 3)));
    };
    const auto pxY = [&](float twips) {
        return static_cast<int32_t>(std::lround(host.ScaleY(twips, 1, 3)));
    };
    const int32_t row = pxY(s.TextHeight(u"Z"));
    const int32_t cd = pxX(s.TextWidth(u"cd"));
    ASSERT_GT(row, 0);
    EXPECT_FLOAT_EQ(s.TextHeight(u"ab\r\ncd"), 2 * s.TextHeight(u"Z"));

    s.Cls();
    s.SetCurrentX(1000);
    s.SetCurrentY(0);
    s.Print(u"ab\r\ncd");
    EXPECT_TRUE(BandHasInk(*rt, row, row, cd, 0xFFFFFF));  // second row starts at x = 0
    EXPECT_FALSE(BandHasInk(*rt, 0, row, pxX(1000) - 1, 0xFFFFFF));  // first row did not
    EXPECT_FALSE(BandHasInk(*rt, 2 * row, row, pxX(3000), 0xFFFFFF));

    s.Cls();  // a lone CR or LF starts no row
    s.SetCurrentX(0);
    s.SetCurrentY(0);
    s.Print(u"ab\rc\nd");
    EXPECT_TRUE(BandHasInk(*rt, 0, row, pxX(3000), 0xFFFFFF));
    EXPECT_FALSE(BandHasInk(*rt, row, row, pxX(3000), 0xFFFFFF));
}

TEST_F(RunTimeContract, ClsFillsThePersistentImageWithTheBackColour) {
    host::Surface& s = host.Buffer();
    EXPECT_TRUE(s.AutoRedraw());
    EXPECT_FALSE(host.Display().AutoRedraw());
    s.SetWidth(300);
    s.SetHeight(300);
    s.SetBackColor(0x00FF00);
    s.Cls();
    EXPECT_EQ(rt->BufferPixel(0, 0), 0x00FF00u);
    EXPECT_EQ(rt->BufferPixel(19, 19), 0x00FF00u);
}

TEST(CollectionContract, RefusesEveryIndexOutsideOneToCountAndKeepsCopiesOfStrings) {
    host::Collection<std::u16string> c;
    std::u16string item = u"first";
    c.Add(item);
    item = u"changed";
    EXPECT_EQ(c.Item(1), u"first");
    for (int32_t bad : {0, -1, 2, INT32_MIN, INT32_MAX}) {
        try {
            c.Remove(bad);
            ADD_FAILURE() << bad;
        } catch (const host::RuntimeError& e) {
            EXPECT_EQ(e.Number(), host::ErrorNumber::SubscriptOutOfRange);
        }
    }
    EXPECT_EQ(c.Count(), 1);
}

TEST_F(RunTimeContract, TheAnsiCodePageMapsAsciiToItself) {
    const host::CodePage& cp = host.GetCodePage();
    for (char16_t c : {u'\0', u' ', u'A', u'z', u'~'}) {
        EXPECT_EQ(cp.CharToCode(c), c);
        EXPECT_EQ(cp.CodeToChar(c), c);
    }
}

}  // namespace
