// The store's accounting of the memory its records hold (read by the memory benchmark).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/clsLines.h"

using namespace ambrel;

namespace {

TEST(HeldBytes, CountsTheRecordItsTextItsWrapAndAKeptBrokenLine) {
    clsLine empty;
    const size_t base = empty.HeldBytes();
    EXPECT_GE(base, sizeof(clsLine));

    clsLine line;
    line.SetText(std::u16string(1000, u'x'));
    const size_t withText = line.HeldBytes();
    EXPECT_GE(withText, base + 1000 * sizeof(char16_t));

    // The wrap is kept as row starts, 4 bytes each, not as a second copy of the text.
    line.SetRowStarts({100, 200, 300, 400, 500, 600, 700, 800, 900});
    EXPECT_GE(line.HeldBytes(), withText + 9 * sizeof(int32_t));
    EXPECT_LT(line.HeldBytes(), withText + 1000 * sizeof(char16_t));

    // A BrokenLine put as a string is held in full.
    line.SetBrokenLine(std::u16string(500, u'y'));
    EXPECT_GE(line.HeldBytes(), withText + 500 * sizeof(char16_t));
}

TEST(HeldBytes, TheListHoldsTheSumOfItsRecordsAndNothingOnceCleared) {
    clsLines lines;
    EXPECT_EQ(lines.HeldBytes(), 0u);
    for (size_t n : {0u, 10u, 80u, 2000u}) lines.Add(std::u16string(n, u'a'));
    size_t sum = 0;
    for (clsLine& l : lines) sum += l.HeldBytes();
    EXPECT_EQ(lines.HeldBytes(), sum);
    EXPECT_GE(sum, 4 * sizeof(clsLine) + (10 + 80 + 2000) * sizeof(char16_t));
    lines.Remove(lines.Count());
    lines.Remove(1);  // the 2,000 characters go
    EXPECT_LT(lines.HeldBytes(), sum - 2000 * sizeof(char16_t));
    lines.Clear();
    EXPECT_EQ(lines.HeldBytes(), 0u);
}

}  // namespace
