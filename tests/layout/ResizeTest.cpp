/*
 * Checks what a resize does to the control: it places the scroll bar and both surfaces, starts a
 * new wrap generation, and in a designer swaps the lines for a sample. Each test sizes a
 * ControlRig, then reads the geometry from the headless host or the rows from the stored lines.
 * The rig's default scroll bar is 17 wide and its cells are 10, so a width of 217 leaves 20 cells.
 */
#include <gtest/gtest.h>

#include "support/ControlRig.h"

using namespace ambrel;
using ambrel::test::ControlRig;
using ambrel::test::RigOptions;

namespace {

TEST(Resize, PlacesTheChildrenWithTheSystemScrollBarWidthInTheControlsScale) {
    RigOptions o;
    o.host.twipsPerPixelX = 12;  // 120 dpi across, 96 down
    o.host.twipsPerPixelY = 15;
    o.host.cxVScroll = 21;
    ControlRig rig(o);
    rig.Resize(3000, 1500);
    const auto& vPos = rig.host.ScrollBar();
    EXPECT_FLOAT_EQ(vPos.Width(), 21 * 12);
    EXPECT_FLOAT_EQ(vPos.Left(), 3000 - 21 * 12);
    EXPECT_FLOAT_EQ(vPos.Top(), 0);
    EXPECT_FLOAT_EQ(vPos.Height(), 1500);
    for (headless::HeadlessSurface* s : {&rig.host.BufferSurface(), &rig.host.DisplaySurface()}) {
        EXPECT_FLOAT_EQ(s->Width(), 3000);
        EXPECT_FLOAT_EQ(s->Height(), 1500);
        // 3000 / 12 and 1500 / 15: each axis uses its own twips per pixel.
        EXPECT_EQ(s->Raster().Width(), 250);
        EXPECT_EQ(s->Raster().Height(), 100);
    }
    EXPECT_FLOAT_EQ(rig.host.DisplaySurface().Left(), 0);
    EXPECT_FLOAT_EQ(rig.host.DisplaySurface().Top(), 0);

    // A new system width is read at the next resize.
    rig.host.Gdi().SetCxVScroll(30);
    rig.Resize(3000, 1500);
    EXPECT_FLOAT_EQ(vPos.Width(), 360);
    EXPECT_FLOAT_EQ(vPos.Left(), 2640);
}

TEST(Resize, EveryResizeStartsANewGenerationAndRewrapsTheShownLines) {
    ControlRig rig;
    rig.Resize(217, 100);
    rig.box->AddLine(std::u16string(30, u'a'));
    EXPECT_EQ(rig.Lines().Item(1).RowCount(), 2);
    // 117 less 17 leaves ten cells, so the 30 characters take three rows instead of two.
    rig.Resize(117, 100);  // 100 for text
    EXPECT_EQ(rig.CalcGen(), 2);
    EXPECT_EQ(rig.Lines().Item(1).RowCount(), 3);
    rig.Resize(117, 100);  // same size: still a new generation
    EXPECT_EQ(rig.CalcGen(), 3);
    EXPECT_EQ(rig.Lines().Item(1).LastCalc(), 3);
}

TEST(Resize, AControlNarrowerThanItsScrollBarPutsEveryCharacterOnARowOfItsOwn) {
    ControlRig rig;
    rig.Resize(10, 100);
    EXPECT_FLOAT_EQ(rig.host.ScrollBar().Left(), -7);
    rig.box->AddLine(u"abc");
    EXPECT_EQ(rig.Lines().Item(1).BrokenLine(), u"a\r\nb\r\nc");  // margin 15
    EXPECT_TRUE(rig.host.Errors().empty());
}

TEST(Resize, InADesignerOnlyTheSampleLineIsShown) {
    // Every value tried here other than -1 counts as a designer, including 1 and other nonzero
    // ones.
    for (int16_t mode : {0, 1, 5, -2}) {
        SCOPED_TRACE(mode);
        ControlRig rig;
        rig.host.SetAmbientUserMode(mode);
        rig.box->AddLine(u"from before");
        rig.box->AddLine(u"and more");
        rig.Resize(217, 100);
        ASSERT_EQ(rig.Lines().Count(), 1);
        EXPECT_EQ(rig.Lines().Item(1).Text(), u"Ambrel Box");
        // A second resize must not add the sample line again.
        rig.Resize(217, 100);
        EXPECT_EQ(rig.Lines().Count(), 1);
        EXPECT_EQ(rig.Rows()[0], "xxxxxx xxx");
    }
    ControlRig run;  // UserMode True (-1): run mode keeps the host's lines
    run.box->AddLine(u"host line");
    run.Resize();
    EXPECT_EQ(run.Lines().Item(1).Text(), u"host line");
}

}  // namespace
