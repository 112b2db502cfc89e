// The contract of the surface calls the drawing pass uses to print less: rows of a tall
// text printed from a later row, the row pitch and row position, the move of the image
// within the surface and the band that confines printing. Every check reads pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contract/ContractHost.h"

using namespace ambrel;

namespace {

constexpr uint32_t kBack = 0xFFFFFF;

// The references are bound through rt as the members are initialised, so rt has to stay declared
// first. The sizes are 0 until a test calls Make.
struct SurfaceRows : ::testing::Test {
    std::unique_ptr<contract::ContractHost> rt = contract::MakeContractHost();
    host::Host& host = rt->Host();
    host::Surface& s = host.Buffer();
    int32_t width = 0, height = 0, pitch = 0;

    // A surface rowsHigh rows high and 160 pixels wide, in black on white.
    void Make(int32_t rowsHigh) {
        s.SetForeColor(0x000000);
        s.SetBackColor(kBack);
        pitch = s.RowPixels();
        ASSERT_GT(pitch, 0);
        width = 160;
        height = rowsHigh * pitch;
        s.SetWidth(host.ScaleX(static_cast<float>(width), 3, 1));
        s.SetHeight(host.ScaleY(static_cast<float>(height), 3, 1));
        // Sizes are set in twips but pixels are read back, so the height must survive the
        // conversion exactly; otherwise Image would read more or fewer rows than the surface has.
        ASSERT_EQ(s.PixelRow(s.Height()), height);
        s.Cls();
    }
    std::vector<uint32_t> Image() { return rt->BufferImage(width, height); }
    bool RowHasInk(const std::vector<uint32_t>& px, int32_t y) const {
        for (int32_t x = 0; x < width; ++x)
            if (px[static_cast<size_t>(y * width + x)] != kBack) return true;
        return false;
    }
};

// Rows "R0 ...", "R1 ...", each different, joined by CR LF.
std::u16string RowsText(int32_t first, int32_t last) {
    std::u16string text;
    for (int32_t r = first; r < last; ++r) {
        if (r > first) text += u"\r\n";
        text += u'R';
        const std::string number = std::to_string(r);
        text.append(number.begin(), number.end());
        text += r % 3 ? u" gjpqy WMA" : u" |{}_ Qg";
    }
    return text;
}

TEST_F(SurfaceRows, PrintFromPutsEveryRowOnThePixelsOfTheWholePrint) {
    Make(6);
    // Starts above the top edge by many rows, at whole and at fractional twips.
    const float rowTwips = host.ScaleY(static_cast<float>(pitch), 3, 1);
    for (const float y : {-400.0f * rowTwips, -400.0f * rowTwips - 7.0f, -12.5f * rowTwips, 3.0f}) {
        SCOPED_TRACE(y);
        s.Cls();
        s.SetCurrentX(0);
        s.SetCurrentY(y);
        s.Print(RowsText(0, 500));
        const std::vector<uint32_t> whole = Image();

        // Only the rows that meet the surface, one more on each side.
        const int32_t top = s.PixelRow(y);
        // With a pitch of 16, a height of 96 and top at -200, first is 12 - 1 = 11 and last is 18
        // + 2 = 20. Rows 12 to 18 meet the surface, 11 and 19 are the spare ones. The clamps
        // matter when the text starts on the surface or ends soon.
        const int32_t first = std::max(0, (0 - top) / pitch - 1);
        const int32_t last = std::min(500, (height - top) / pitch + 2);
        s.Cls();
        s.SetCurrentX(0);
        s.SetCurrentY(y);
        // CurrentY is still the top of the whole text; the second argument tells how many rows
        // were left out above the slice.
        s.PrintFrom(RowsText(first, last), first);
        const std::vector<uint32_t> cut = Image();
        EXPECT_EQ(cut, whole);
        // Two blank images would also be equal, so the whole print must have left ink.
        bool ink = false;
        for (int32_t row = 0; row < height; ++row) ink = ink || RowHasInk(whole, row);
        EXPECT_TRUE(ink);
    }
}

TEST_F(SurfaceRows, APrintStartsAtPixelRowAndItsRowsArePitchApart) {
    Make(8);
    const float y = host.ScaleY(static_cast<float>(pitch), 3, 1) * 2.0f + 3.0f;
    const int32_t top = s.PixelRow(y);
    s.SetCurrentX(0);
    s.SetCurrentY(y);
    // The empty middle row must still take one pitch, which puts the second ZZZ two pitches below
    // top.
    s.Print(u"ZZZ\r\n\r\nZZZ");
    const std::vector<uint32_t> px = Image();
    for (int32_t row = 0; row < height; ++row) {
        const bool inRow0 = row >= top && row < top + pitch;
        const bool inRow2 = row >= top + 2 * pitch && row < top + 3 * pitch;
        if (!inRow0 && !inRow2) {
            EXPECT_FALSE(RowHasInk(px, row)) << row;
        }
    }
    bool ink0 = false, ink2 = false;
    for (int32_t row = top; row < top + pitch; ++row) ink0 = ink0 || RowHasInk(px, row);
    for (int32_t row = top + 2 * pitch; row < top + 3 * pitch; ++row) ink2 = ink2 || RowHasInk(px, row);
    EXPECT_TRUE(ink0);
    EXPECT_TRUE(ink2);
}

TEST_F(SurfaceRows, MoveRowsCopiesTheImageUpOrDownAndKeepsTheRowsItUncovers) {
    Make(6);
    for (const int32_t dy : {7, -5, 0, 1000}) {
        SCOPED_TRACE(dy);
        s.Cls();
        s.SetCurrentX(0);
        s.SetCurrentY(0);
        s.Print(RowsText(0, 6));
        const std::vector<uint32_t> before = Image();
        s.MoveRows(dy);
        const std::vector<uint32_t> after = Image();
        for (int32_t y = 0; y < height; ++y) {
            const int32_t from = y + dy;
            // After the move, row y holds what was at y + dy, so a positive dy moves the image up.
            // With dy 7 and a height of 96, rows 0 to 88 take rows 7 to 95, and rows 89 to 95 keep
            // their old pixels. A shift of the whole height or more changes nothing.
            const bool moved = dy != 0 && dy < height && -dy < height && from >= 0 && from < height;
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t want = before[static_cast<size_t>((moved ? from : y) * width + x)];
                ASSERT_EQ(after[static_cast<size_t>(y * width + x)], want) << x << ", " << y;
            }
        }
    }
}

TEST_F(SurfaceRows, ABandIsClearedAndHoldsPrintingUntilItEnds) {
    Make(6);
    s.SetCurrentX(0);
    s.SetCurrentY(0);
    s.Print(RowsText(0, 6));
    const std::vector<uint32_t> before = Image();
    // Neither edge is a multiple of the pitch, so the band cuts through printed rows instead of
    // falling between them.
    const int32_t top = pitch + 3, bottom = 3 * pitch + 1;
    s.BeginBand(top, bottom);
    // Read before anything is printed in the band: BeginBand itself must clear it and leave the
    // rest alone.
    const std::vector<uint32_t> cleared = Image();
    for (int32_t y = 0; y < height; ++y) {
        const bool inBand = y >= top && y < bottom;
        if (inBand) {
            EXPECT_FALSE(RowHasInk(cleared, y)) << y;
            continue;
        }
        for (int32_t x = 0; x < width; ++x)
            ASSERT_EQ(cleared[static_cast<size_t>(y * width + x)], before[static_cast<size_t>(y * width + x)]);
    }
    // A print over the whole height marks only the band.
    s.SetCurrentX(0);
    s.SetCurrentY(0);
    // These rows differ from the ones already there, so printing that leaked out of the band would
    // change pixels.
    s.Print(RowsText(10, 16));
    const std::vector<uint32_t> banded = Image();
    for (int32_t y = 0; y < height; ++y) {
        if (y >= top && y < bottom) continue;
        for (int32_t x = 0; x < width; ++x)
            ASSERT_EQ(banded[static_cast<size_t>(y * width + x)], before[static_cast<size_t>(y * width + x)]);
    }
    bool ink = false;
    for (int32_t y = top; y < bottom; ++y) ink = ink || RowHasInk(banded, y);
    EXPECT_TRUE(ink);

    // Once the band has ended, clearing and printing reach the whole surface again and give the
    // first image back.
    s.EndBand();
    s.Cls();
    s.SetCurrentX(0);
    s.SetCurrentY(0);
    s.Print(RowsText(0, 6));
    EXPECT_EQ(Image(), before);
}

}  // namespace
