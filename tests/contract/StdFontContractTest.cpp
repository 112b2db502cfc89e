/*
 * Pins down how a font object of the run time behaves when it is read and written through property
 * ids and variants. The tests cover the type and first value of the attributes, the link between
 * bold and weight, the conversion of put values and the separation of font objects. The fixture
 * builds a fresh run time for each test, so no put carries over.
 */
#include <gtest/gtest.h>

#include "contract/ContractHost.h"
#include "support/ErrorOf.h"

using namespace ambrel;
using host::Currency;
using host::Variant;
using host::VarType;
using test::ErrorOf;

namespace {

struct StdFontContract : ::testing::Test {
    std::unique_ptr<contract::ContractHost> rt = contract::MakeContractHost();
    host::Host& host = rt->Host();
};

TEST_F(StdFontContract, AttributesHaveTheirAutomationTypesAndANewFontIsPlainAtWeight400) {
    host::FontRef f = host.NewStdFont();
    const std::pair<int32_t, VarType> types[] = {
        {host::kFontName, VarType::Bstr},      {host::kFontSize, VarType::Cy},
        {host::kFontBold, VarType::Bool},      {host::kFontItalic, VarType::Bool},
        {host::kFontUnderline, VarType::Bool}, {host::kFontStrikethrough, VarType::Bool},
        {host::kFontWeight, VarType::I2},      {host::kFontCharset, VarType::I2}};
    // The type is checked apart from the value, since a getter could return the right number in
    // the wrong variant type.
    for (auto [id, type] : types) EXPECT_EQ(f->GetProperty(id).Type(), type) << id;
    EXPECT_TRUE(f->GetProperty(host::kFontWeight) == Variant::I2(400));
    EXPECT_TRUE(f->GetProperty(host::kFontCharset) == Variant::I2(0));
    for (int32_t id : {host::kFontBold, host::kFontItalic, host::kFontUnderline,
                       host::kFontStrikethrough})
        EXPECT_TRUE(f->GetProperty(id) == Variant::Bool(false)) << id;
}

TEST_F(StdFontContract, BoldAndWeightAreOneSetting) {
    host::FontRef f = host.NewStdFont();
    f->PutProperty(host::kFontBold, Variant::Bool(true));
    EXPECT_TRUE(f->GetProperty(host::kFontWeight) == Variant::I2(700));
    f->PutProperty(host::kFontBold, Variant::Bool(false));
    EXPECT_TRUE(f->GetProperty(host::kFontWeight) == Variant::I2(400));
    // 551 and 550 pin the border: a weight reads as bold only above 550.
    f->PutProperty(host::kFontWeight, Variant::I2(551));
    EXPECT_TRUE(f->GetProperty(host::kFontBold) == Variant::Bool(true));
    f->PutProperty(host::kFontWeight, Variant::I2(550));
    EXPECT_TRUE(f->GetProperty(host::kFontBold) == Variant::Bool(false));
}

TEST_F(StdFontContract, PutsConvertTheirValueByTheAutomationRules) {
    host::FontRef f = host.NewStdFont();
    f->PutProperty(host::kFontSize, Variant::Bstr(u"12"));
    // Currency counts ten-thousandths, so the text "12" becomes 12 * 10000 = 120000.
    EXPECT_TRUE(f->GetProperty(host::kFontSize) == Variant::Cy(Currency{120000}));
    f->PutProperty(host::kFontItalic, Variant::I4(5));  // any non-zero number is True
    EXPECT_TRUE(f->GetProperty(host::kFontItalic) == Variant::Bool(true));
    // 70000 does not fit a signed 16-bit weight, whose limit is 32767, so the put raises overflow
    // (6). A text that is no truth value raises type mismatch (13), and the old value stays.
    EXPECT_EQ(ErrorOf([&] { f->PutProperty(host::kFontWeight, Variant::I4(70000)); }), 6);
    EXPECT_EQ(ErrorOf([&] { f->PutProperty(host::kFontUnderline, Variant::Bstr(u"maybe")); }), 13);
    EXPECT_TRUE(f->GetProperty(host::kFontUnderline) == Variant::Bool(false));
}

TEST_F(StdFontContract, EveryHolderHasItsOwnFontObject) {
    host::FontRef a = host.NewStdFont();
    host::FontRef b = host.NewStdFont();
    const host::StdFont* fonts[] = {a.get(), b.get(), &host.Font(), &host.Buffer().Font(),
                                    &host.Display().Font()};
    // Starting j at i + 1 compares each pair once: ten pairs for five fonts.
    for (size_t i = 0; i < std::size(fonts); ++i)
        for (size_t j = i + 1; j < std::size(fonts); ++j) EXPECT_NE(fonts[i], fonts[j]);
    a->PutProperty(host::kFontBold, Variant::Bool(true));
    EXPECT_TRUE(b->GetProperty(host::kFontBold) == Variant::Bool(false));
    EXPECT_TRUE(host.Display().Font().GetProperty(host::kFontBold) == Variant::Bool(false));
}

}  // namespace
