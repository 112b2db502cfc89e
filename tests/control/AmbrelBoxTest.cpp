/*
 * Drives a control through its public properties and methods against a headless host, then checks
 * what reached that host: surface colours, scroll bar settings, copies to the display, property
 * notifications and recorded errors. ControlRig supplies host and control together, and
 * AmbrelBoxProbe reaches state such as the measured widths and the drag flag. An error raised by a
 * direct call is caught with ErrorOf, which gives 0 when nothing was raised, whereas one raised
 * while the host delivers an event lands in the host's Errors list.
 */
#include <gtest/gtest.h>

#include "support/ControlRig.h"

using namespace ambrel;
using ambrel::test::ControlRig;
using ambrel::test::ErrorOf;
using host::Variant;
using Names = std::vector<std::u16string>;

namespace {

TEST(AmbrelBox, ANewInstanceHasTheDefaultsColoursOnBothSurfacesAndMeasuredCharacters) {
    ControlRig rig;
    AmbrelBox& b = *rig.box;
    EXPECT_EQ(b.NumLines(), 20);
    EXPECT_EQ(b.MaxMargin(), 15);
    EXPECT_EQ(b.ForeColor(), 0x80000012u);
    EXPECT_EQ(b.BackColor(), 0x8000000Fu);
    EXPECT_FALSE(b.LockDisplay());
    EXPECT_EQ(rig.Lines().Count(), 0);
    EXPECT_EQ(rig.CalcGen(), 0);
    for (host::Surface* s : {&rig.host.Buffer(), &rig.host.Display()}) {
        EXPECT_EQ(s->ForeColor(), 0x80000012u);
        EXPECT_EQ(s->BackColor(), 0x8000000Fu);
    }
    // Entries 0 and 255 show that measuring covers the whole single-byte range, not just the
    // printable characters.
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(b).Widths()[0], 10);
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(b).Widths()[255], 10);
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(b).LineHeight(), 20);
    // Initialize draws nothing and leaves the scroll bar at its settings of creation.
    EXPECT_EQ(rig.host.Gdi().BlitCount(), 0);
    EXPECT_EQ(rig.host.ScrollBar().Max(), 0);
    EXPECT_EQ(rig.host.ScrollBar().LargeChange(), 10);
}

TEST(AmbrelBox, MeasuredWidthsRoundToNearestWithTiesToEven) {
    test::RigOptions o;
    ControlRig rig(o);
    auto widths = test::SameWidths(10);
    widths['a'] = 22.5f;
    widths['b'] = 23.5f;
    widths['c'] = 22.51f;
    rig.host.SetFontMetrics(widths, 12.5f);
    // The control measured its characters when it was created, so the new metrics count only once
    // Refresh measures again.
    rig.box->Refresh();
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(*rig.box).Widths()['a'], 22);
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(*rig.box).Widths()['b'], 24);
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(*rig.box).Widths()['c'], 23);
    EXPECT_EQ(AmbrelBoxProbe::PictureOf(*rig.box).LineHeight(), 12);
}

TEST(AmbrelBox, LimitPutsBelowOneStoreOneAndWriteItBack) {
    ControlRig rig;
    rig.Resize();
    for (int i = 0; i < 5; ++i) rig.box->AddLine(u"line");
    // The setter takes its argument by reference and writes the stored value back, hence the named
    // variable. The put also trims at once: five lines become one.
    int32_t n = 0;
    rig.box->SetNumLines(n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(rig.box->NumLines(), 1);
    EXPECT_EQ(rig.Lines().Count(), 1);
    n = -9;
    rig.box->SetNumLines(n);
    EXPECT_EQ(n, 1);

    // Two puts follow: -3, stored as 1, and then that same 1 again. The second changes no value
    // yet still counts, which gives gen + 2.
    const int32_t gen = rig.CalcGen();
    int32_t m = -3;
    rig.box->SetMaxMargin(m);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(rig.box->MaxMargin(), 1);
    rig.box->SetMaxMargin(m);
    EXPECT_EQ(rig.CalcGen(), gen + 2);  // every put advances the generation

    int32_t big = INT32_MAX;  // no upper bound
    rig.box->SetNumLines(big);
    EXPECT_EQ(rig.box->NumLines(), INT32_MAX);
    // Raising the limit does not bring back the lines trimmed earlier.
    EXPECT_EQ(rig.Lines().Count(), 1);
}

TEST(AmbrelBox, MaxMarginAtTheTopOfTheGenerationRaisesOverflowAndChangesNothing) {
    ControlRig rig;
    // With the counter at its maximum the next increment cannot be represented. The put must fail
    // before it stores 7 or notifies, so the margin stays 15 and the list of changes stays empty.
    rig.CalcGen() = INT32_MAX;
    int32_t m = 7;
    EXPECT_EQ(ErrorOf([&] { rig.box->SetMaxMargin(m); }), 6);
    EXPECT_EQ(rig.box->MaxMargin(), 15);
    EXPECT_EQ(rig.CalcGen(), INT32_MAX);
    EXPECT_TRUE(rig.host.PropertyChanges().empty());
    // A resize at the top raises the same error before it places anything.
    rig.host.DeliverResize(500, 500);
    ASSERT_EQ(rig.host.Errors().size(), 1u);
    EXPECT_EQ(static_cast<int>(rig.host.Errors()[0].Number()), 6);
    // The buffer keeps the width it had before the event, so nothing of the 500 by 500 resize was
    // applied.
    EXPECT_EQ(rig.host.BufferSurface().Width(), 217);
}

TEST(AmbrelBox, LockDisplayConvertsByTheAutomationRulesAndKeepsItsValueOnAMismatch) {
    ControlRig rig;
    struct Case {
        Variant in;
        bool locked;
    };
    Variant referred = Variant::I4(3);
    const std::vector<Case> cases = {
        {Variant::I2(0), false},       {Variant::I4(-1), true},
        {Variant::R8(0.25), true},     {Variant::Bstr(u"True"), true},
        {Variant::Bstr(u"False"), false}, {Variant::Bstr(u"0"), false},
        {Variant::Bool(true), true},   {Variant(), false},
        {Variant::RefTo(&referred), true},
    };
    // Each case is copied because the table is const and the copy gives the setter a variant it
    // may modify.
    for (Case c : cases) {
        rig.box->SetLockDisplay(c.in);
        EXPECT_EQ(rig.box->LockDisplay(), c.locked);
    }
    Variant locked = Variant::Bool(true);
    rig.box->SetLockDisplay(locked);
    Variant text = Variant::Bstr(u"maybe");
    // Text that is neither a number nor a boolean word raises type mismatch, and the lock set just
    // before survives it.
    EXPECT_EQ(ErrorOf([&] { rig.box->SetLockDisplay(text); }), 13);
    EXPECT_TRUE(rig.box->LockDisplay());

    // During a drag the put is ignored, without an error.
    AmbrelBoxProbe::DragOf(*rig.box).Selecting() = true;
    Variant open = Variant::Bool(false);
    rig.box->SetLockDisplay(open);
    // Even text that cannot be converted raises nothing here, so the drag is checked before the
    // conversion is tried.
    EXPECT_EQ(ErrorOf([&] { rig.box->SetLockDisplay(text); }), 0);
    EXPECT_TRUE(rig.box->LockDisplay());
}

TEST(AmbrelBox, OnlyTheFourSettersNotifyAndEveryPutRedrawsAndNotifiesAgain) {
    ControlRig rig;
    rig.Resize();
    AmbrelBox& b = *rig.box;
    host::OleColor c = b.ForeColor();
    int32_t n = 20;
    Variant v = Variant::Bool(false);
    // Taken after the resize, so that drawing done during setup is not counted among the five puts
    // below.
    const int64_t blits = rig.host.Gdi().BlitCount();
    b.SetForeColor(c);
    b.SetForeColor(c);
    c = 0x123456;
    b.SetBackColor(c);
    // 20 is already the limit, so this put changes nothing and must still redraw and notify.
    b.SetNumLines(n);
    b.SetMaxMargin(n);
    EXPECT_GE(rig.host.Gdi().BlitCount(), blits + 5);
    // From here to the paint no call may add a name to the list of property changes.
    b.SetLockDisplay(v);
    b.AddLine(u"x");
    b.Refresh();
    b.Clear();
    rig.Resize();
    rig.host.DeliverPaint();
    EXPECT_EQ(rig.host.PropertyChanges(),
              (Names{u"ForeColor", u"ForeColor", u"BackColor", u"NumLines", u"MaxMargin"}));
    EXPECT_EQ(b.BackColor(), 0x123456u);  // stored unchecked
}

TEST(AmbrelBox, TheDestructorUnregistersFromTheRunTime) {
    headless::HeadlessHost host;
    { AmbrelBox box(host); }
    host.DeliverPaint();  // reaches no control
    // The host outlives the control, so a registration left behind would send this event to a
    // destroyed object.
    host.UserScrollTo(0);
    EXPECT_TRUE(host.Errors().empty());
}

}  // namespace
