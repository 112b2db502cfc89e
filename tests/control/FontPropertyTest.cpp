#include <gtest/gtest.h>

#include <functional>

#include "layout/BeyondAnsiText.h"
#include "support/ControlRig.h"
#include "support/PersistRig.h"
#include "store/clsLine.h"

namespace ambrel::test {
namespace {

using host::Currency;
using host::MapPropertyBag;
using host::Variant;

// A standard font of another make: Size comes back as a double, as some hosts' fonts
// return it, and any attribute can be made to fail its get.
class ForeignFont : public host::StdFont {
public:
    double size = 8.25;
    int32_t failingGet = -1;
    Variant GetProperty(int32_t dispId) override {
        if (dispId == failingGet) throw host::RuntimeError(host::ErrorNumber::OutOfMemory, "no");
        if (dispId == host::kFontSize) return Variant::R8(size);
        return inner.GetProperty(dispId);
    }
    void PutProperty(int32_t dispId, const Variant& v) override { inner.PutProperty(dispId, v); }
    host::HeadlessFont inner;
};

TEST(FontProperty, GetCreatesOneObjectWithTheStandardDefaultsAndMirrorsNothing) {
    FontRig rig;
    // Give the display another size first, so that mirroring would show.
    rig.host.Display().Font().PutProperty(host::kFontSize, Variant::I2(12));
    const auto widths = rig.Widths();
    ASSERT_FALSE(rig.FontText());

    host::FontRef first = rig.box->Font();
    ASSERT_TRUE(first);
    EXPECT_EQ(Attributes(*first), DefaultAttributes());
    EXPECT_EQ(rig.box->Font(), first);  // the same object on every get
    EXPECT_EQ(rig.FontText(), first);

    EXPECT_TRUE(rig.host.Display().Font().GetProperty(host::kFontSize) ==
                Variant::Cy(Currency{120000}));
    EXPECT_EQ(rig.Widths(), widths);
    EXPECT_EQ(rig.host.Gdi().BlitCount(), 0);
}

TEST(FontProperty, PutMirrorsIntoThreeDistinctFontsRemeasuresAndRedrawsWithoutNotifying) {
    FontRig rig;
    rig.ShowLine(u"abc");
    const auto oldWidths = rig.Widths();
    const int32_t oldHeight = rig.LineHeight();
    const int32_t gen = AmbrelBoxProbe::PictureOf(*rig.box).CalcGen();
    const int blits = rig.host.Gdi().BlitCount();

    host::FontRef mine = rig.host.NewStdFont();
    mine->PutProperty(host::kFontName, Variant::Bstr(u"Arial"));
    mine->PutProperty(host::kFontSize, Variant::R8(16.5));
    mine->PutProperty(host::kFontBold, Variant::Bool(true));
    mine->PutProperty(host::kFontItalic, Variant::Bool(true));
    mine->PutProperty(host::kFontCharset, Variant::I2(2));
    rig.box->SetFont(mine);

    const auto want = Attributes(*mine);
    host::StdFont* fonts[] = {rig.FontText().get(), &rig.host.Font(), &rig.host.Buffer().Font(),
                              &rig.host.Display().Font()};
    for (host::StdFont* f : fonts) EXPECT_EQ(Attributes(*f), want);
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(fonts[i], fonts[j]);
    EXPECT_NE(rig.FontText(), mine);  // the host's object is not kept

    EXPECT_GT(rig.Widths()['a'], oldWidths['a']);
    EXPECT_GT(rig.LineHeight(), oldHeight);
    EXPECT_EQ(rig.host.Gdi().BlitCount(), blits + 1);
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(*rig.box).CalcGen(), gen + 1);  // every line is wrapped again
    EXPECT_TRUE(rig.host.PropertyChanges().empty());

    // Later changes to the host's object reach nothing of the control.
    mine->PutProperty(host::kFontSize, Variant::I2(30));
    for (host::StdFont* f : fonts) EXPECT_EQ(Attributes(*f), want);
}

TEST(FontProperty, ChangingTheReturnedObjectShowsOnlyOnceItIsPutBack) {
    FontRig rig;
    rig.ShowLine(u"MMMM");
    const auto pixels = rig.host.DisplaySurface().Raster().Pixels();
    const auto widths = rig.Widths();

    host::FontRef f = rig.box->Font();
    f->PutProperty(host::kFontBold, Variant::Bool(true));
    rig.box->Refresh();  // a redraw alone still prints and measures the old font
    EXPECT_EQ(rig.host.DisplaySurface().Raster().Pixels(), pixels);
    EXPECT_EQ(rig.Widths(), widths);

    rig.box->SetFont(f);  // the same object back
    EXPECT_TRUE(rig.host.Display().Font().GetProperty(host::kFontBold) == Variant::Bool(true));
    EXPECT_GT(rig.Widths()['M'], widths['M']);
    EXPECT_NE(rig.host.DisplaySurface().Raster().Pixels(), pixels);
}

// Lines in view, then a wider font by either road: the lines added before are wrapped
// again with the new widths, so every row fits left of the scroll bar, and the picture is
// the one a control shows that had the font before the lines came.
TEST(FontProperty, AWiderFontWrapsTheLinesInViewAgainSoEveryRowFitsLeftOfTheScrollBar) {
    const std::vector<std::u16string> texts = {u"a first line that wraps and keeps going",
                                               u"x", std::u16string(30, u'a'),
                                               u"the newest one, also longer than a row"};
    const auto wider = [](host::StdFont& f) {
        f.PutProperty(host::kFontName, Variant::Bstr(u"Courier New"));
        f.PutProperty(host::kFontSize, Variant::R8(10));
    };
    struct Road {
        const char* name;
        std::function<void(FontRig&)> change;
    };
    const Road roads[] = {
        {"Font put",
         [&](FontRig& rig) {
             host::FontRef f = rig.host.NewStdFont();
             wider(*f);
             rig.box->SetFont(f);
         }},
        {"ReadProperties", [&](FontRig& rig) {
             MapPropertyBag bag;
             bag.Set(u"FontName", Variant::Bstr(u"Courier New"));
             bag.Set(u"FontSize", Variant::R8(10));
             rig.box->ReadProperties(bag);
         }}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        FontRig rig;
        rig.Resize();
        for (const std::u16string& t : texts) rig.box->AddLine(t);
        const auto oldWidths = rig.Widths();
        road.change(rig);
        rig.box->Refresh();
        ASSERT_GT(rig.Widths()['a'], oldWidths['a']);  // the font is wider

        host::Surface& display = rig.host.Display();
        const double room = static_cast<double>(rig.host.ScaleWidth()) - rig.host.VPos().Width();
        for (int32_t i = 1; i <= rig.Lines().Count(); ++i)
            for (const std::u16string& row : test::SplitRows(rig.Lines().Item(i).BrokenLine()))
                EXPECT_LE(display.TextWidth(row), room) << std::string(row.begin(), row.end());

        FontRig fresh;  // the font first, then the same lines
        host::FontRef f = fresh.host.NewStdFont();
        wider(*f);
        fresh.box->SetFont(f);
        fresh.Resize();
        for (const std::u16string& t : texts) fresh.box->AddLine(t);
        EXPECT_EQ(rig.host.DisplaySurface().Raster().Pixels(),
                  fresh.host.DisplaySurface().Raster().Pixels());
    }
}

// A bag that brings the font already shown leaves every wrap as it is.
TEST(FontProperty, ReadPropertiesWithTheFontAlreadyShownKeepsTheLayoutGeneration) {
    FontRig rig;
    rig.ShowLine(std::u16string(30, u'a'));
    MapPropertyBag saved;
    rig.box->WriteProperties(saved);
    const int32_t gen = AmbrelBoxProbe::PictureOf(*rig.box).CalcGen();
    rig.box->ReadProperties(saved);
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(*rig.box).CalcGen(), gen);
}

TEST(FontProperty, PutWithoutAFontRaisesObjectNotSetAndLeavesEverythingAsItWas) {
    FontRig rig;
    rig.ShowLine(u"abc");
    const auto pixels = rig.host.DisplaySurface().Raster().Pixels();
    const auto widths = rig.Widths();
    const int blits = rig.host.Gdi().BlitCount();
    rig.host.Font().PutProperty(host::kFontSize, Variant::I2(20));  // differs from fontText

    host::FontRef none;
    EXPECT_EQ(ErrorOf([&] { rig.box->SetFont(none); }), 91);
    ASSERT_TRUE(rig.FontText());  // created before the copy failed
    EXPECT_EQ(Attributes(*rig.FontText()), DefaultAttributes());
    EXPECT_TRUE(rig.host.Font().GetProperty(host::kFontSize) == Variant::Cy(Currency{200000}));
    EXPECT_EQ(rig.Widths(), widths);
    EXPECT_EQ(rig.host.Gdi().BlitCount(), blits);
    EXPECT_EQ(rig.host.DisplaySurface().Raster().Pixels(), pixels);
}

TEST(FontProperty, CopyPassesSizeAsCurrencyRoundingBeyondFourDecimals) {
    struct Case { double size; int64_t cy; };
    for (Case c : {Case{8.25, 82500}, {12.345678, 123457}, {9.99995, 100000}}) {
        FontRig rig;
        auto foreign = std::make_shared<ForeignFont>();
        foreign->size = c.size;
        host::FontRef f = foreign;
        rig.box->SetFont(f);
        EXPECT_TRUE(rig.FontText()->GetProperty(host::kFontSize) == Variant::Cy(Currency{c.cy}))
            << c.size;
        EXPECT_TRUE(rig.host.Display().Font().GetProperty(host::kFontSize) ==
                    Variant::Cy(Currency{c.cy}));
    }
}

TEST(FontProperty, AnAttributeThatFailsStopsTheCopyThereWithEarlierAttributesCopied) {
    FontRig rig;
    auto foreign = std::make_shared<ForeignFont>();
    foreign->inner.PutProperty(host::kFontBold, Variant::Bool(true));
    foreign->inner.PutProperty(host::kFontName, Variant::Bstr(u"Courier"));
    foreign->inner.PutProperty(host::kFontUnderline, Variant::Bool(true));
    foreign->size = -4;  // refused by the standard font's put
    host::FontRef f = foreign;
    const auto widths = rig.Widths();

    EXPECT_EQ(ErrorOf([&] { rig.box->SetFont(f); }), 380);
    host::StdFont& text = *rig.FontText();
    EXPECT_TRUE(text.GetProperty(host::kFontBold) == Variant::Bool(true));  // before Size
    EXPECT_TRUE(text.GetProperty(host::kFontName) == Variant::Bstr(u"Courier"));
    EXPECT_TRUE(text.GetProperty(host::kFontUnderline) == Variant::Bool(false));  // after it
    EXPECT_EQ(Attributes(rig.host.Display().Font()), DefaultAttributes());
    EXPECT_EQ(rig.Widths(), widths);

    foreign->size = 10;
    foreign->failingGet = host::kFontItalic;
    EXPECT_EQ(ErrorOf([&] { rig.box->SetFont(f); }), 7);
}

}  // namespace
}  // namespace ambrel::test
