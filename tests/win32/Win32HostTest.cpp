/*
 * Drives the Windows host with a real control window, a real scroll bar and real GDI output, and
 * compares the results with what Windows reports. Tests of drawing add lines through the box or
 * print straight on the buffer surface, then read pixels back from the screen, the buffer or a
 * memory bitmap. Tests of events put a recording or failing handler in the box's place and send
 * window messages. Surfaces measure in twips while windows and bitmaps use pixels, so expectations
 * pass through the host's scale. A substitute handler must be replaced by the box again before it
 * goes out of scope.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/win32/Win32Rig.h"
#include "support/win32/WindowRect.h"

namespace ambrel::test {
namespace {

// LineHeight is in twips; the tests cut pixel bands out of pictures, so it is converted with the
// rig's own scale rather than a fixed ratio.
int RowPixels(Win32Rig& rig) {
    return rig.host.Scale().PixelsY(AmbrelBoxProbe::PictureOf(*rig.box).LineHeight());
}

// Builds the host without a rig, since the rig would give it a parent form. At 15 twips to the
// pixel, 4800 by 3600 twips is 320 by 240 pixels.
TEST(Win32Host, AnUnsitedControlIs4800By3600TwipsAndHidden) {
    RecordingCallbacks callbacks;
    win32::Win32Host host(GetModuleHandleW(nullptr), callbacks);
    EXPECT_FLOAT_EQ(host.ScaleWidth(), 4800);
    EXPECT_FLOAT_EQ(host.ScaleHeight(), 3600);
    EXPECT_FALSE(IsWindowVisible(host.Window()));
    EXPECT_EQ(GetParent(host.Window()), nullptr);
}

TEST(Win32Host, ResizePutsTheRealScrollBarAlongTheRightEdgeAndTheDisplayUnderIt) {
    Win32Rig rig(300, 200);
    const HWND control = rig.host.Window();
    // The bar's width is a system setting, so it is asked for. With a width of 17, the bar must
    // span x = 283 to 300.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const RECT barRect = WindowRectIn(rig.host.VPosWindow(), control);
    EXPECT_EQ(barRect.left, 300 - bar);
    EXPECT_EQ(barRect.right, 300);
    EXPECT_EQ(barRect.top, 0);
    EXPECT_EQ(barRect.bottom, 200);
    const RECT display = WindowRectIn(rig.host.PctDisplayWindow(), control);
    EXPECT_EQ(display.left, 0);
    EXPECT_EQ(display.right, 300);
    EXPECT_EQ(display.bottom, 200);
    // The scroll bar is in front: the first sibling in z-order.
    EXPECT_EQ(GetWindow(control, GW_CHILD), rig.host.VPosWindow());
    // The scale width covers the full 300 pixels, including the columns under the bar; code that
    // lays out text has to subtract the bar itself.
    EXPECT_FLOAT_EQ(rig.host.ScaleWidth(), 300 * rig.host.Scale().twipsPerPixelX);
}

TEST(Win32Host, SetBoundsRaisesResizeAlsoWhenTheSizeDoesNotChange) {
    Win32Rig rig(300, 200);
    CountingEvents events(*rig.box);
    // The counter replaces the box only after the rig is built, so resizes raised during set-up
    // are not counted and the total is exactly the two calls below.
    rig.host.SetEvents(&events);
    rig.host.SetBounds(RECT{0, 0, 300, 200});
    rig.host.SetBounds(RECT{0, 0, 300, 200});
    EXPECT_EQ(events.resizes, 2);
    // The counter is declared after the rig and is destroyed first. Handing the events back to the
    // box keeps the host from pointing at a dead object while the rig is torn down.
    rig.host.SetEvents(rig.box.get());
}

TEST(Win32Host, AddLinePrintsTheLineInTheBottomRowBandAndNothingAbove) {
    Win32Rig rig;
    rig.box->AddLine(u"The first line of the log");
    Pump();
    const Pixels screen = rig.Screen();
    const uint32_t back = PixelColour(rig.box->BackColor());
    const int bottom = screen.Height(), row = RowPixels(rig);
    // With a 240 pixel picture and a row of 16, the band is y = 224 to 239, as a RECT leaves out
    // its bottom edge. Stopping at x = 200 keeps the scroll bar's own pixels out of the count.
    EXPECT_GT(screen.CountNot(back, RECT{0, bottom - row, 200, bottom}), 20);
    EXPECT_EQ(screen.CountNot(back, RECT{0, 0, 200, bottom - row}), 0);
    // The ink is the fore colour.
    int ink = 0;
    // The check above accepts any colour but the background; this one counts exact matches with
    // the fore colour.
    for (int y = bottom - row; y < bottom; ++y)
        for (int x = 0; x < 200; ++x) ink += screen.At(x, y) == PixelColour(rig.box->ForeColor());
    EXPECT_GT(ink, 20);
}

TEST(Win32Host, APaintOfTheDisplayDrawsThePictureAgain) {
    Win32Rig rig;
    rig.box->AddLine(u"painted again");
    Pump();
    const Pixels before = rig.Screen();
    // Wipe the screen behind the control's back, then let the window system ask for paint.
    HDC dc = GetDC(rig.Display());
    RECT all{0, 0, before.Width(), before.Height()};
    // This paints on the window alone and leaves the buffer as it was, so the picture can come
    // back only through a paint.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(rig.Display(), dc);
    // FALSE asks for no background erase, and UpdateWindow sends the paint message at once, so no
    // pump is needed before the screen is read.
    InvalidateRect(rig.Display(), nullptr, FALSE);
    UpdateWindow(rig.Display());
    EXPECT_EQ(rig.Screen(), before);
}

TEST(Win32Host, ADrawAfterAPartialPaintReachesTheWholeDisplay) {
    // pctDisplay's own DC is clipped to the update region while it paints; the clip must
    // not outlast the paint, or later copies would reach only that corner.
    Win32Rig rig;
    rig.box->AddLine(u"before the paint");
    Pump();
    RECT corner{0, 0, 10, 10};
    InvalidateRect(rig.Display(), &corner, FALSE);
    UpdateWindow(rig.Display());
    for (int i = 0; i < 15; ++i) rig.box->AddLine(u"drawn after the paint");
    const Pixels screen = rig.Screen();
    const Pixels buffer = Pixels::Of(reinterpret_cast<HDC>(rig.host.Buffer().hDC()), 320, 240);
    // The buffer also has pixels in the columns under the scroll bar, where the screen shows the
    // bar, so the comparison stops at the bar's left edge.
    const int text = 320 - GetSystemMetrics(SM_CXVSCROLL);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < text; ++x) ASSERT_EQ(screen.At(x, y), buffer.At(x, y)) << x << ", " << y;
}

TEST(Win32Host, PrintStartsARowAtEveryCrLfOneTextHeightLower) {
    Win32Rig rig;
    host::Surface& buffer = rig.host.Buffer();
    buffer.Cls();
    buffer.SetCurrentX(300);
    buffer.SetCurrentY(0);
    buffer.Print(u"ab\r\ncd");
    const float rowTwips = buffer.TextHeight(u"Z");
    EXPECT_FLOAT_EQ(buffer.TextHeight(u"ab\r\ncd"), 2 * rowTwips);
    // A text of several rows is as wide as its widest row, here the second.
    EXPECT_FLOAT_EQ(buffer.TextWidth(u"ab\r\nabcd"), buffer.TextWidth(u"abcd"));
    auto* dc = reinterpret_cast<HDC>(buffer.hDC());
    const Pixels picture = Pixels::Of(dc, 320, 240);
    const uint32_t back = PixelColour(buffer.BackColor());
    const int row = rig.host.Scale().PixelsY(rowTwips);
    // 300 twips is 20 pixels at 15 twips to the pixel, which leaves a strip on the left that tells
    // the two rows apart: empty beside the first, inked by the second.
    const int startX = rig.host.Scale().PixelsX(300);
    EXPECT_EQ(picture.CountNot(back, RECT{0, 0, startX, row}), 0);  // first row starts at CurrentX
    EXPECT_GT(picture.CountNot(back, RECT{startX, 0, 320, row}), 0);
    EXPECT_GT(picture.CountNot(back, RECT{0, row, startX, 2 * row}), 0);  // second at x = 0
    EXPECT_EQ(picture.CountNot(back, RECT{0, 2 * row, 320, 240}), 0);
    // Measured and printed in the surface's own font.
    buffer.Font().PutProperty(host::kFontSize, host::Variant::I2(24));
    EXPECT_GT(buffer.TextHeight(u"Z"), 2 * rowTwips);
}

TEST(Win32Host, AFontChangeAfterPrintingPrintsInTheNewFontAndFreesTheOldOne) {
    // The surface keeps its font selected between calls: after every change of the
    // standard font it must print and measure in the new GDI font, and the one it
    // replaced must be gone, not kept alive by the surface's hold on it.
    Win32Rig rig;
    host::Surface& buffer = rig.host.Buffer();
    auto* dc = reinterpret_cast<HDC>(buffer.hDC());
    buffer.Print(u"x");
    HGDIOBJ previous = GetCurrentObject(dc, OBJ_FONT);
    float previousRow = buffer.TextHeight(u"x");
    for (int i = 0; i < 1000; ++i) {
        // Sizes alternate 20, 8, 20 and so on, so each round really changes the font and the row
        // height must differ from the round before.
        const int16_t points = i % 2 ? 8 : 20;
        buffer.Font().PutProperty(host::kFontSize, host::Variant::I2(points));
        buffer.SetCurrentY(0);
        buffer.Print(u"x");
        const HGDIOBJ now = GetCurrentObject(dc, OBJ_FONT);
        ASSERT_NE(now, previous) << i;
        // GetObjectType returns 0 for a handle that no longer names a GDI object, so the replaced
        // font must already be deleted here.
        ASSERT_EQ(GetObjectType(previous), 0u) << i;
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        const float row = rig.host.Scale().TwipsY(tm.tmHeight);
        // CurrentY was set to 0 before the print, so afterwards it equals the height of one row in
        // the new font.
        ASSERT_FLOAT_EQ(buffer.CurrentY(), row) << i;
        ASSERT_FLOAT_EQ(buffer.TextHeight(u"x"), row) << i;
        ASSERT_NE(row, previousRow) << i;
        previous = now;
        previousRow = row;
    }
}

TEST(Win32Host, DrawIntoCopiesTheCurrentPictureIntoAnotherDeviceContext) {
    Win32Rig rig;
    rig.box->AddLine(u"drawn for a container");
    Pump();
    const Pixels screen = rig.Screen();
    HDC screenDc = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screenDc);
    // The bitmap is made from the screen's DC because a new memory DC holds a monochrome bitmap,
    // and one compatible with that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screenDc, screen.Width(), screen.Height());
    ReleaseDC(nullptr, screenDc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    rig.host.DrawInto(mem, RECT{0, 0, screen.Width(), screen.Height()});
    const Pixels drawn = Pixels::Of(mem, screen.Width(), screen.Height());
    // The pixels are read while the bitmap is still selected; it must then be deselected, as GDI
    // does not delete a bitmap that is selected into a DC.
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    // The scroll bar is a window of its own, not part of the picture.
    const int text = screen.Width() - GetSystemMetrics(SM_CXVSCROLL);
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < text; ++x) ASSERT_EQ(drawn.At(x, y), screen.At(x, y)) << x << ", " << y;
}

// Records the mouse events as the run time delivers them.
struct MouseLog final : host::ControlEvents {
    struct Event {
        char kind;  // 'd'own, 'm'ove, 'u'p
        int16_t button, shift;
        float x, y;
        // Lets the test compare whole vectors, so a missing, extra or reordered event fails as
        // well as a wrong value.
        bool operator==(const Event&) const = default;
    };
    void Resize() override {}
    void DisplayPaint() override {}
    void DisplayMouseDown(int16_t b, int16_t s, float& x, float& y) override { events.push_back({'d', b, s, x, y}); }
    void DisplayMouseMove(int16_t b, int16_t s, float& x, float& y) override { events.push_back({'m', b, s, x, y}); }
    void DisplayMouseUp(int16_t b, int16_t s, float& x, float& y) override { events.push_back({'u', b, s, x, y}); }
    void VPosChange() override {}
    void MouseWheel(int32_t, int32_t) override {}
    bool KeyDown(int16_t, int16_t) override { return false; }
    std::vector<Event> events;
};

TEST(Win32Host, MouseMessagesArriveWithButtonShiftAndTwipsAndAreCapturedUntilTheLastRelease) {
    Win32Rig rig;
    MouseLog log;
    // With the log in the box's place, the right press below opens no About dialog, whose modal
    // loop would wait for a user.
    rig.host.SetEvents(&log);
    const float tx = static_cast<float>(rig.host.Scale().twipsPerPixelX);
    const float ty = static_cast<float>(rig.host.Scale().twipsPerPixelY);
    rig.Mouse(WM_LBUTTONDOWN, 10, 20, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(GetCapture(), rig.Display());
    rig.Mouse(WM_RBUTTONDOWN, 11, 21, MK_LBUTTON | MK_RBUTTON | MK_CONTROL);
    rig.Mouse(WM_MOUSEMOVE, -5, 300, MK_LBUTTON | MK_RBUTTON);  // outside: negative, beyond
    rig.Mouse(WM_RBUTTONUP, -5, 300, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), rig.Display()) << "the left button is still down";
    // A second button pressed and released while the left is held must not end the capture either;
    // only the left release, with no button flags remaining, does.
    rig.Mouse(WM_MBUTTONDOWN, 1, 2, MK_LBUTTON | MK_MBUTTON);
    rig.Mouse(WM_MBUTTONUP, 1, 2, MK_LBUTTON);
    rig.Mouse(WM_LBUTTONUP, 3, 4, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    rig.host.SetEvents(rig.box.get());
    // A press or release carries its one button: 1 left, 2 right, 4 middle. A move carries the sum
    // of those held, so left and right give 3. The third number is 1 for Shift and 2 for Ctrl.
    const std::vector<MouseLog::Event> expected = {
        {'d', 1, 1, 10 * tx, 20 * ty}, {'d', 2, 2, 11 * tx, 21 * ty},
        {'m', 3, 0, -5 * tx, 300 * ty}, {'u', 2, 0, -5 * tx, 300 * ty},
        {'d', 4, 0, 1 * tx, 2 * ty},   {'u', 4, 0, 1 * tx, 2 * ty},
        {'u', 1, 0, 3 * tx, 4 * ty},
    };
    EXPECT_EQ(log.events, expected);
}

// A control whose handlers fail: the run time's one error sink gets every failure and
// the window procedure returns normally.
struct FailingEvents final : host::ControlEvents {
    // Marked noreturn so that KeyDown, which must return a bool, can consist of this call alone.
    [[noreturn]] static void Fail() { host::RaiseOverflow(); }
    void Resize() override { Fail(); }
    void DisplayPaint() override { Fail(); }
    void DisplayMouseDown(int16_t, int16_t, float&, float&) override { Fail(); }
    void DisplayMouseMove(int16_t, int16_t, float&, float&) override { Fail(); }
    void DisplayMouseUp(int16_t, int16_t, float&, float&) override { Fail(); }
    void VPosChange() override { Fail(); }
    void MouseWheel(int32_t, int32_t) override { Fail(); }
    bool KeyDown(int16_t, int16_t) override { Fail(); }
};

TEST(Win32Host, EveryFailingHandlerIsReportedToTheErrorSinkAndGoesNoFurther) {
    Win32Rig rig;
    FailingEvents failing;
    rig.host.SetEvents(&failing);
    rig.host.VPos().SetMax(5);
    rig.host.VPos().SetValue(3);  // Change fails inside the write; the write stands
    EXPECT_EQ(rig.host.VPos().Value(), 3);
    rig.host.SetBounds(RECT{0, 0, 320, 240});
    InvalidateRect(rig.Display(), nullptr, FALSE);
    UpdateWindow(rig.Display());
    rig.Mouse(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    rig.Mouse(WM_MOUSEMOVE, 6, 6, MK_LBUTTON);
    rig.Mouse(WM_LBUTTONUP, 6, 6, 0);
    // A scroll bar control notifies its parent, so the message goes to the control's window with
    // the bar's handle in lParam. The value is 3 of at most 5, which leaves room to move and so to
    // raise a change.
    SendMessageW(rig.host.Window(), WM_VSCROLL, SB_LINEDOWN,
                 reinterpret_cast<LPARAM>(rig.host.VPosWindow()));
    SendMessageW(rig.Display(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(SendMessageW(rig.Display(), WM_KEYDOWN, VK_UP, 1), 0) << "a failed key counts as taken";
    // The box goes back before the ASSERT, which leaves the test at once when it fails.
    rig.host.SetEvents(rig.box.get());
    // One error for each of the nine: value write, resize, paint, mouse down, move, up, scroll
    // message, wheel and key. Setting the maximum adds none.
    ASSERT_EQ(rig.callbacks.errors.size(), 9u);
    for (const auto& e : rig.callbacks.errors) EXPECT_EQ(e.Number(), host::ErrorNumber::Overflow);
    EXPECT_EQ(GetCapture(), nullptr);  // the release still ended the capture
}

}  // namespace
}  // namespace ambrel::test
