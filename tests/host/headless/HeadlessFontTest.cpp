/*
 * Checks a font object that needs no display: its property defaults, how puts are converted and
 * refused, and the widths and heights it reports. Properties go in and out as Variants through
 * PutProperty and GetProperty, and the metrics follow the size and boldness in force until
 * SetMetrics fixes them. Each test makes its own font, so changes do not carry over. The error
 * numbers are 6 for overflow, 13 for a type mismatch and 380 for a refused property value.
 */
#include <gtest/gtest.h>

#include "host/headless/HeadlessFont.h"
#include "support/ErrorOf.h"

using namespace ambrel::host;
using ambrel::test::ErrorOf;

namespace {

TEST(HeadlessFont, NewFontHasTheStandardDefaultsWithTheirPropertyTypes) {
    auto f = MakeHeadlessFont();
    EXPECT_TRUE(f->GetProperty(kFontName) == Variant::Bstr(u"MS Sans Serif"));
    EXPECT_TRUE(f->GetProperty(kFontSize) == Variant::Cy(Currency{82500}));
    EXPECT_TRUE(f->GetProperty(kFontBold) == Variant::Bool(false));
    EXPECT_TRUE(f->GetProperty(kFontItalic) == Variant::Bool(false));
    EXPECT_TRUE(f->GetProperty(kFontUnderline) == Variant::Bool(false));
    EXPECT_TRUE(f->GetProperty(kFontStrikethrough) == Variant::Bool(false));
    EXPECT_TRUE(f->GetProperty(kFontWeight) == Variant::I2(400));
    EXPECT_TRUE(f->GetProperty(kFontCharset) == Variant::I2(0));
}

// Putting bold sets the weight to 700 or 400, and putting a weight sets bold in turn. The limit
// lies at 550, so 551 reads back as bold and 550 does not.
TEST(HeadlessFont, BoldAndWeightAreLinked) {
    auto f = MakeHeadlessFont();
    f->PutProperty(kFontBold, Variant::Bool(true));
    EXPECT_TRUE(f->GetProperty(kFontWeight) == Variant::I2(700));
    // A number is accepted for a Boolean property: 0 converts to False.
    f->PutProperty(kFontBold, Variant::I4(0));
    EXPECT_TRUE(f->GetProperty(kFontWeight) == Variant::I2(400));
    f->PutProperty(kFontWeight, Variant::I4(551));
    EXPECT_TRUE(f->GetProperty(kFontBold) == Variant::Bool(true));
    f->PutProperty(kFontWeight, Variant::I2(550));
    EXPECT_TRUE(f->GetProperty(kFontBold) == Variant::Bool(false));
}

TEST(HeadlessFont, PutsConvertByTheAutomationRulesAndHoldSizeAsCurrency) {
    auto f = MakeHeadlessFont();
    f->PutProperty(kFontSize, Variant::R8(10.123456));
    // 10.123456 times 10,000 is 101234.56, which rounds to 101235, or 10.1235 points.
    EXPECT_TRUE(f->GetProperty(kFontSize) == Variant::Cy(Currency{101235}));
    f->PutProperty(kFontSize, Variant::Bstr(u"12"));
    EXPECT_TRUE(f->GetProperty(kFontSize) == Variant::Cy(Currency{120000}));
    f->PutProperty(kFontItalic, Variant::Bstr(u"True"));
    EXPECT_TRUE(f->GetProperty(kFontItalic) == Variant::Bool(true));
    f->PutProperty(kFontName, Variant::I4(7));
    EXPECT_TRUE(f->GetProperty(kFontName) == Variant::Bstr(u"7"));
    // 40000 is past 32767, the top of the I2 in which the charset is held.
    EXPECT_EQ(ErrorOf([&] { f->PutProperty(kFontCharset, Variant::I4(40000)); }), 6);
    EXPECT_EQ(ErrorOf([&] { f->PutProperty(kFontUnderline, Variant::Bstr(u"x")); }), 13);
}

TEST(HeadlessFont, RefusedSizeIsInvalidPropertyValueAndKeepsTheOldSize) {
    auto f = MakeHeadlessFont();
    // 2048.0001 is one currency step above the largest size. 1e9 still fits currency, so it is
    // refused as a size; 1e30 below does not fit and overflows in the conversion first.
    for (double bad : {0.0, -1.0, 2048.0001, 1e9}) {
        EXPECT_EQ(ErrorOf([&] { f->PutProperty(kFontSize, Variant::R8(bad)); }), 380) << bad;
    }
    EXPECT_EQ(ErrorOf([&] { f->PutProperty(kFontSize, Variant::R8(1e30)); }), 6);
    EXPECT_TRUE(f->GetProperty(kFontSize) == Variant::Cy(Currency{82500}));
    f->PutProperty(kFontSize, Variant::R8(2048));
    EXPECT_TRUE(f->GetProperty(kFontSize) == Variant::Cy(Currency{20480000}));
}

TEST(HeadlessFont, KeepsAnyNameWhole) {
    auto f = MakeHeadlessFont();
    std::u16string longName(10000, u'x');
    f->PutProperty(kFontName, Variant::Bstr(longName));
    EXPECT_EQ(f->GetProperty(kFontName).AsBstr(), longName);
    f->PutProperty(kFontName, Variant::Bstr(u""));
    EXPECT_EQ(f->GetProperty(kFontName).AsBstr(), u"");
}

TEST(HeadlessFont, MetricsFollowSizeAndBoldness) {
    auto f = MakeHeadlessFont();
    EXPECT_EQ(f->RowHeightPixels(), 13.0f);
    for (int c : {'i', 'a', 'M'}) {
        EXPECT_GE(f->CharWidthPixels(c), 2.0f) << c;
        EXPECT_LE(f->CharWidthPixels(c), 10.0f) << c;
    }
    EXPECT_LT(f->CharWidthPixels('i'), f->CharWidthPixels('M'));
    const float normalM = f->CharWidthPixels('M');
    const float normalRow = f->RowHeightPixels();

    f->PutProperty(kFontBold, Variant::Bool(true));
    EXPECT_GT(f->CharWidthPixels('M'), normalM);
    EXPECT_GT(f->RowHeightPixels(), normalRow);

    // Bold goes off first, so that the growth checked below comes from the size alone.
    f->PutProperty(kFontBold, Variant::Bool(false));
    f->PutProperty(kFontSize, Variant::R8(16.5));
    EXPECT_GT(f->CharWidthPixels('M'), normalM);
    EXPECT_GT(f->RowHeightPixels(), normalRow);
}

TEST(HeadlessFont, EveryCharacterHasItsOwnAdvance) {
    auto f = MakeHeadlessFont();
    // Windows-1252 characters advance as their code does there.
    EXPECT_EQ(f->GlyphWidthPixels(U'a'), f->CharWidthPixels('a'));
    // Windows-1252 has the euro sign at 0x80.
    EXPECT_EQ(f->GlyphWidthPixels(U'\u20AC'), f->CharWidthPixels(0x80));
    // The rest by their kind: wide ones (and those beyond the BMP) one em, combining
    // marks none, others about a Latin letter, a lone surrogate the default cell.
    for (char32_t wide : {U'\u4E00', U'\u3042', U'\uAC00', U'\uFF21', U'\U0001F600'})
        EXPECT_EQ(f->GlyphWidthPixels(wide), 11.0f) << static_cast<uint32_t>(wide);
    EXPECT_EQ(f->GlyphWidthPixels(U'\u0301'), 0.0f);
    EXPECT_EQ(f->GlyphWidthPixels(U'\u0416'), 7.0f);
    EXPECT_EQ(f->GlyphWidthPixels(U'\u0101'), 7.0f);  // no code of its own in 1252
    EXPECT_EQ(f->GlyphWidthPixels(0xD800), 6.0f);
    f->PutProperty(kFontSize, Variant::R8(16.5));
    // At 8.25 points an em is 11 pixels, so twice the size gives 22.
    EXPECT_EQ(f->GlyphWidthPixels(U'\u4E00'), 22.0f);

    std::array<float, 256> widths;
    widths.fill(5.0f);
    widths['?'] = 4.0f;
    f->SetMetrics(widths, 11.0f);
    EXPECT_EQ(f->GlyphWidthPixels(U'\u4E00'), 8.0f);
    // With fixed metrics the Cyrillic letter gets the 4 set for '?', not the 5 of the other
    // entries.
    EXPECT_EQ(f->GlyphWidthPixels(U'\u0416'), 4.0f);
    EXPECT_EQ(f->GlyphWidthPixels(U'\u0301'), 0.0f);
    EXPECT_EQ(f->GlyphWidthPixels(U'x'), 5.0f);
}

TEST(HeadlessFont, FixedMetricsOverrideTheAttributes) {
    auto f = MakeHeadlessFont();
    std::array<float, 256> widths;
    widths.fill(5.0f);
    widths['W'] = 9.0f;
    f->SetMetrics(widths, 11.0f);
    // A size put after SetMetrics leaves the fixed widths and row height as they are.
    f->PutProperty(kFontSize, Variant::R8(30));
    EXPECT_EQ(f->CharWidthPixels('a'), 5.0f);
    EXPECT_EQ(f->CharWidthPixels('W'), 9.0f);
    EXPECT_EQ(f->RowHeightPixels(), 11.0f);
}

}  // namespace
