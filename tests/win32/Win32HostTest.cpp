#include "Win32Rig.h"

#include <gtest/gtest.h>

namespace ambrel::test {
namespace {

TEST(Win32Host, AddLinePrintsTheLineInTheBottomRowBandAndNothingAbove) {
    Win32Rig rig;
    rig.box->AddLine(u"The first line of the log");
    Pump();
    const Pixels screen = rig.Screen();
    const uint32_t back = PixelColour(rig.box->BackColor());
    const int rowHeight = rig.host.Scale().PixelsY(AmbrelBoxInspector::LineHeight(*rig.box));
    const int bottom = screen.Height();
    EXPECT_GT(screen.CountNot(back, RECT{0, bottom - rowHeight, 200, bottom}), 20);
    EXPECT_EQ(screen.CountNot(back, RECT{0, 0, 200, bottom - rowHeight}), 0);
}

}  // namespace
}  // namespace ambrel::test
