/*
 * Saves and loads the control's twelve stored properties through an in-memory property bag.
 * ReadProperties asks for the keys in a fixed order, converts and puts each value, and after the
 * last one hands fonts, metrics and colours to the surfaces; WriteProperties stores the same keys
 * in the same order. The bag logs the keys asked for and written, so the tests can check order and
 * the point where a failure stops the work. Expected errors are run-time error numbers caught by
 * ErrorOf, and the control's own state is compared with that of the host's surfaces.
 */
#include <gtest/gtest.h>

#include "support/ControlRig.h"
#include "support/PersistRig.h"
#include "store/clsLine.h"
#include "store/clsLines.h"

namespace ambrel::test {
namespace {

using host::Currency;
using host::MapPropertyBag;
using host::Variant;
using host::VarType;
using Keys = std::vector<std::u16string>;

// The order matters: the logs are compared with it, and later tests count positions in it,
// FontBold being at index 4 and FontName at index 7. FontWeight comes last, so that it has the
// final say over FontBold.
const Keys kKeys = {u"MaxMargin",   u"NumLines",          u"ForeColor",     u"BackColor",
                    u"FontBold",    u"FontCharset",       u"FontItalic",    u"FontName",
                    u"FontSize",    u"FontStrikethrough", u"FontUnderline", u"FontWeight"};

// An object a container might have stored where a number belongs.
struct SomeObject : host::Object {};

// An empty bag answers with the defaults it is offered, so this fixes both their values and their
// types, then follows them into the fonts, the character widths and the line height.
TEST(PropertyPersistence, AnEmptyBagGivesTheDefaultsToStateFontsAndMetricsAndDrawsNothing) {
    FontRig rig;
    // Surfaces and the control's own font start out different, so the copies show.
    for (host::StdFont* f : {&rig.host.Font(), &rig.host.Buffer().Font(), &rig.host.Display().Font()})
        f->PutProperty(host::kFontSize, Variant::I2(20));
    rig.box->Refresh();
    MapPropertyBag bag;
    // Counted after the Refresh above, so a later difference could come from the read alone.
    const int blits = rig.host.Gdi().BlitCount();

    rig.box->ReadProperties(bag);

    EXPECT_EQ(bag.ReadLog(), kKeys);
    const std::vector<Variant> defaults = {
        Variant::I2(15), Variant::I2(20), Variant::I4(static_cast<int32_t>(0x80000012)),
        Variant::I4(static_cast<int32_t>(0x8000000F)), Variant::Bool(false), Variant::I2(0),
        Variant::Bool(false), Variant::Bstr(u"MS Sans Serif"), Variant::R8(8.25),
        Variant::Bool(false), Variant::Bool(false), Variant::I2(400)};
    // Types count here as well as values: the margin's default is a 16-bit integer and the font
    // size's a double, though saving writes a 32-bit integer and a Currency for them.
    EXPECT_EQ(bag.ReadDefaults(), defaults);

    EXPECT_EQ(rig.box->MaxMargin(), 15);
    EXPECT_EQ(rig.box->NumLines(), 20);
    EXPECT_EQ(rig.box->ForeColor(), 0x80000012u);
    EXPECT_EQ(rig.box->BackColor(), 0x8000000Fu);
    for (host::StdFont* f : {rig.FontText().get(), &rig.host.Font(), &rig.host.Buffer().Font(),
                             &rig.host.Display().Font()})
        EXPECT_EQ(Attributes(*f), DefaultAttributes());
    host::HeadlessFont standard;
    // Widths measured at the earlier size 20 would differ from those of a fresh default font, so
    // this shows that the read measured again.
    EXPECT_EQ(rig.Widths()['a'], static_cast<int32_t>(standard.CharWidthPixels('a')));
    EXPECT_EQ(rig.LineHeight(), 13);

    EXPECT_EQ(rig.host.Gdi().BlitCount(), blits);
    // The measuring font went from size 20 to the default: every line is to be wrapped again.
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(*rig.box).CalcGen(), 1);
    // Loading is not an edit: a change reported here would make a container see unsaved work in a
    // control it has just opened.
    EXPECT_TRUE(rig.host.PropertyChanges().empty());
}

TEST(PropertyPersistence, WriteStoresTheTwelveKeysInOrderWithTheirWrittenTypesAndDefaults) {
    FontRig rig;
    MapPropertyBag bag;
    rig.box->WriteProperties(bag);
    EXPECT_EQ(bag.WriteLog(), kKeys);
    // Each entry pairs the value written with the default passed beside it, and the two may differ
    // in type. Currency counts ten-thousandths, so size 8.25 is 82500. The map loses the order of
    // writing, which is why the log is checked separately.
    const std::map<std::u16string, MapPropertyBag::Entry> want = {
        {u"MaxMargin", {Variant::I4(15), Variant::I2(15)}},
        {u"NumLines", {Variant::I4(20), Variant::I2(20)}},
        {u"ForeColor", {Variant::I4(static_cast<int32_t>(0x80000012)), Variant::I4(static_cast<int32_t>(0x80000012))}},
        {u"BackColor", {Variant::I4(static_cast<int32_t>(0x8000000F)), Variant::I4(static_cast<int32_t>(0x8000000F))}},
        {u"FontBold", {Variant::Bool(false), Variant::Bool(false)}},
        {u"FontCharset", {Variant::I2(0), Variant::I2(0)}},
        {u"FontItalic", {Variant::Bool(false), Variant::Bool(false)}},
        {u"FontName", {Variant::Bstr(u"MS Sans Serif"), Variant::Bstr(u"MS Sans Serif")}},
        {u"FontSize", {Variant::Cy(Currency{82500}), Variant::R8(8.25)}},
        {u"FontStrikethrough", {Variant::Bool(false), Variant::Bool(false)}},
        {u"FontUnderline", {Variant::Bool(false), Variant::Bool(false)}},
        {u"FontWeight", {Variant::I2(400), Variant::I2(400)}},
    };
    EXPECT_TRUE(bag.Items() == want);
}

// None of the values set is a default, apart from those the font derives, so a key that was
// skipped on either side would show up as a default in the second bag.
TEST(PropertyPersistence, ARoundTripThroughANewInstanceGivesTheSameBag) {
    FontRig first;
    int32_t margin = 7, lines = 300;
    host::OleColor fore = 0x00123456, back = 0x80000005;
    first.box->SetMaxMargin(margin);
    first.box->SetNumLines(lines);
    first.box->SetForeColor(fore);
    first.box->SetBackColor(back);
    host::FontRef f = first.host.NewStdFont();
    f->PutProperty(host::kFontName, Variant::Bstr(u"Courier New"));
    f->PutProperty(host::kFontSize, Variant::R8(10.125));
    f->PutProperty(host::kFontItalic, Variant::Bool(true));
    f->PutProperty(host::kFontStrikethrough, Variant::Bool(true));
    f->PutProperty(host::kFontUnderline, Variant::Bool(true));
    f->PutProperty(host::kFontWeight, Variant::I2(600));
    f->PutProperty(host::kFontCharset, Variant::I2(204));
    // The attributes put on this new font reach the control, and so the bag, through this call.
    first.box->SetFont(f);
    MapPropertyBag saved;
    first.box->WriteProperties(saved);

    FontRig second;
    second.box->ReadProperties(saved);
    MapPropertyBag again;
    second.box->WriteProperties(again);

    // This also tests the order of the keys. The stored FontBold is True, and putting that on a
    // font gives weight 700; the stored 600 survives because FontWeight is put afterwards.
    EXPECT_TRUE(again.Items() == saved.Items());
    EXPECT_TRUE(*saved.Get(u"FontBold") == Variant::Bool(true));  // Weight 600 reads as bold
    EXPECT_EQ(second.box->MaxMargin(), 7);
    EXPECT_EQ(second.box->BackColor(), 0x80000005u);
    // The loaded font must also have been copied to the drawing surface, not just kept for the
    // next save.
    EXPECT_EQ(Attributes(second.host.Display().Font()), Attributes(*f));
}

// 120000 ten-thousandths are 12. A stored Currency has to come back with the same type and amount,
// with no detour that changes either.
TEST(PropertyPersistence, CurrencyTwelveIsReadAndWrittenBackAsCurrencyTwelve) {
    FontRig rig;
    MapPropertyBag bag;
    bag.Set(u"FontSize", Variant::Cy(Currency{120000}));
    rig.box->ReadProperties(bag);
    EXPECT_TRUE(rig.FontText()->GetProperty(host::kFontSize) == Variant::Cy(Currency{120000}));
    MapPropertyBag out;
    rig.box->WriteProperties(out);
    EXPECT_TRUE(*out.Get(u"FontSize") == Variant::Cy(Currency{120000}));
}

TEST(PropertyPersistence, StoredValuesConvertAsTheyArePutAndTheWeightComesAfterBold) {
    FontRig rig;
    MapPropertyBag bag;
    bag.Set(u"MaxMargin", Variant::Bstr(u"12"));
    bag.Set(u"NumLines", Variant::R8(40.5));  // half to even
    // Text in Basic's hexadecimal notation converts as a number, here 255.
    bag.Set(u"ForeColor", Variant::Bstr(u"&HFF"));
    bag.SetByRef(u"BackColor", Variant::I2(-1));  // a by-reference variant is followed
    bag.Set(u"FontBold", Variant::Bstr(u"True"));
    bag.Set(u"FontWeight", Variant::I4(300));  // applied after Bold: the weight wins
    bag.Set(u"FontSize", Variant::Bstr(u"9.5"));
    rig.box->ReadProperties(bag);
    EXPECT_EQ(rig.box->MaxMargin(), 12);
    EXPECT_EQ(rig.box->NumLines(), 40);
    EXPECT_EQ(rig.box->ForeColor(), 0xFFu);
    // The 16-bit -1 is widened with its sign, so all 32 bits of the colour are set.
    EXPECT_EQ(rig.box->BackColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(rig.FontText()->GetProperty(host::kFontWeight) == Variant::I2(300));
    // Bold was read as True, but weight 300 put after it makes the font read as not bold.
    EXPECT_TRUE(rig.FontText()->GetProperty(host::kFontBold) == Variant::Bool(false));
    // From here on the surfaces are checked: the converted size, 9.5 as 95000 ten-thousandths, and
    // both colours must have reached them.
    EXPECT_TRUE(rig.host.Buffer().Font().GetProperty(host::kFontSize) == Variant::Cy(Currency{95000}));
    EXPECT_EQ(rig.host.Buffer().ForeColor(), 0xFFu);
    EXPECT_EQ(rig.host.Display().BackColor(), 0xFFFFFFFFu);
}

// The font handed out by the control can be changed without touching what is saved; SetFont is the
// step that takes the change over.
TEST(PropertyPersistence, ABoldSetOnTheReturnedFontIsSavedOnlyAfterItIsPutBack) {
    FontRig rig;
    host::FontRef f = rig.box->Font();
    f->PutProperty(host::kFontBold, Variant::Bool(true));
    MapPropertyBag before;
    rig.box->WriteProperties(before);
    EXPECT_TRUE(*before.Get(u"FontBold") == Variant::Bool(false));
    EXPECT_TRUE(*before.Get(u"FontWeight") == Variant::I2(400));

    rig.box->SetFont(f);
    MapPropertyBag after;
    rig.box->WriteProperties(after);
    EXPECT_TRUE(*after.Get(u"FontBold") == Variant::Bool(true));
    // Bold alone was set, and the weight followed it from 400 to 700.
    EXPECT_TRUE(*after.Get(u"FontWeight") == Variant::I2(700));
}

// Limits below one come only from stored data, and are kept as read.
TEST(PropertyPersistence, StoredLimitsBelowOneAreKeptAndTheLineFeedAndWrapFollowThem) {
    test::ControlRig rig;  // 20 cells of 10 per row
    MapPropertyBag bag;
    bag.Set(u"MaxMargin", Variant::I2(0));
    bag.Set(u"NumLines", Variant::I4(0));
    rig.box->ReadProperties(bag);
    EXPECT_EQ(rig.box->MaxMargin(), 0);
    EXPECT_EQ(rig.box->NumLines(), 0);
    rig.Resize();

    // A limit of 0 empties the history at every push.
    rig.box->AddLine(u"first");
    EXPECT_EQ(rig.Lines().Count(), 0);
    EXPECT_TRUE(rig.DisplayIsBlank());

    // A margin of 0 makes every break a hard one: the space three characters back is
    // not used.
    AmbrelBoxProbe::HistoryOf(*rig.box).NumLines() = 5;
    rig.box->AddLine(u"aaaaaaaaaaaaaaaaa bbbbbb");
    // The text has 24 characters and a row holds 20. The first row takes 17 letters, the space and
    // two more letters, and the remaining four go to the second row.
    EXPECT_EQ(rig.Lines().Item(1).BrokenLine(), u"aaaaaaaaaaaaaaaaa bb\r\nbbbb");

    // A negative limit: once the history is empty, the trim asks for item 0.
    MapPropertyBag negative;
    negative.Set(u"NumLines", Variant::I2(-3));
    rig.box->ReadProperties(negative);
    EXPECT_EQ(rig.box->NumLines(), -3);
    // Error 9 is subscript out of range: a count of 0 is still above -3, so the trim goes on past
    // the last line.
    EXPECT_EQ(ErrorOf([&] { rig.box->AddLine(u"x"); }), 9);
}

// One stored value that must fail, the key it is stored under and the run-time error expected from
// the read.
struct BadCase {
    const char16_t* key;
    Variant value;
    int error;
};

// A value that does not convert, or that the font refuses, ends the read at its key:
// what came before stays read, nothing after it is read, and the fonts, metrics and
// colours of the surfaces stay as they were.
TEST(PropertyPersistence, BadStoredDataRaisesItsErrorAtItsKeyAndStopsTheRead) {
    // Error 13 is a type mismatch, 6 an overflow and 380 an invalid property value. The sizes show
    // the difference: 1e9 still fits a Currency, so it is the font that refuses it with 380, while
    // 1e300 fails in the conversion with 6. Likewise 4294967296 is one more than 32 bits hold, and
    // 70000 is too large for a 16-bit weight.
    const std::vector<BadCase> cases = {
        {u"NumLines", Variant::Bstr(u"twenty"), 13},
        {u"NumLines", Variant::R8(4294967296.0), 6},
        {u"NumLines", Variant::Bstr(u"99999999999"), 6},
        {u"ForeColor", Variant::ArrayOf(VarType::I4), 13},
        {u"ForeColor", Variant::Dispatch(std::make_shared<SomeObject>()), 13},
        {u"BackColor", Variant::Dispatch(nullptr), 458},
        {u"BackColor", Variant::Null(), 13},
        {u"FontItalic", Variant::Bstr(u"maybe"), 13},
        {u"FontSize", Variant::I2(0), 380},
        {u"FontSize", Variant::R8(-8.25), 380},
        {u"FontSize", Variant::R8(1e9), 380},
        {u"FontSize", Variant::R8(1e300), 6},
        {u"FontSize", Variant::ArrayOf(VarType::Cy), 13},
        {u"FontWeight", Variant::I4(70000), 6},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key)) +
                     " error " + std::to_string(c.error));
        FontRig rig;
        MapPropertyBag bag;
        bag.Set(u"MaxMargin", Variant::I4(3));   // read before any bad key
        bag.Set(u"FontBold", Variant::Bool(true));
        // The remaining keys get values that convert, so the error can come from the bad key
        // alone, and a read that went on past it would leave visible traces.
        for (const std::u16string& k : kKeys)
            if (k != c.key && k != u"MaxMargin" && k != u"FontBold")
                bag.Set(k, Variant::I2(k == u"FontWeight" ? 700 : 1));
        bag.Set(c.key, c.value);
        const auto widths = rig.Widths();

        EXPECT_EQ(ErrorOf([&] { rig.box->ReadProperties(bag); }), c.error);

        const auto at = std::find(kKeys.begin(), kKeys.end(), c.key);
        // The bad key itself is in the log, since it was asked for before its value failed: for
        // NumLines the log is MaxMargin, NumLines.
        EXPECT_EQ(bag.ReadLog(), Keys(kKeys.begin(), at + 1));  // later keys are not read
        EXPECT_EQ(rig.box->MaxMargin(), 3);
        // FontBold is at index 4, so it has been read just in the cases whose bad key comes later;
        // for a bad limit or colour there is nothing to check.
        if (at - kKeys.begin() > 4) {
            EXPECT_TRUE(rig.FontText()->GetProperty(host::kFontBold) == Variant::Bool(true));
        }
        // Not mirrored, not measured, no colours given.
        EXPECT_EQ(Attributes(rig.host.Font()), DefaultAttributes());
        EXPECT_EQ(Attributes(rig.host.Display().Font()), DefaultAttributes());
        EXPECT_EQ(rig.Widths(), widths);
        // In the font cases both colours were already read as 1, yet the surfaces keep their
        // defaults, because they are given colours after the whole read has succeeded.
        EXPECT_EQ(rig.host.Display().ForeColor(), 0x80000012u);
        EXPECT_EQ(rig.host.Buffer().BackColor(), 0x8000000Fu);
    }
}

// The name is checked on the drawing surface as well as in the saved bag, so neither the copy
// between fonts nor the save may cut it short.
TEST(PropertyPersistence, AVeryLongFontNameIsKeptWholeAndSavedBack) {
    FontRig rig;
    const std::u16string name(10000, u'N');
    MapPropertyBag bag;
    bag.Set(u"FontName", Variant::Bstr(name));
    rig.box->ReadProperties(bag);
    EXPECT_EQ(rig.host.Display().Font().GetProperty(host::kFontName).AsBstr(), name);
    MapPropertyBag out;
    rig.box->WriteProperties(out);
    EXPECT_EQ(out.Get(u"FontName")->AsBstr(), name);
}

TEST(PropertyPersistence, AFailingBagWriteEndsTheSaveWithEarlierKeysWritten) {
    FontRig rig;
    MapPropertyBag bag;
    bag.FailWriteOf(u"FontName");
    EXPECT_EQ(ErrorOf([&] { rig.box->WriteProperties(bag); }), 7);
    // The log counts attempts: its eighth and last key is FontName, whose write failed with 7, out
    // of memory. The bag therefore holds seven values, and FontSize was not tried.
    EXPECT_EQ(bag.WriteLog(), Keys(kKeys.begin(), kKeys.begin() + 8));
    EXPECT_TRUE(bag.Get(u"FontItalic").has_value());
    EXPECT_FALSE(bag.Get(u"FontName").has_value());
    EXPECT_FALSE(bag.Get(u"FontSize").has_value());
}

}  // namespace
}  // namespace ambrel::test
