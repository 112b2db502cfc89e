/*
 * Sends wheel messages to the display, the scroll bar and the control window, and checks where the
 * view ends, how many change events come and whether the form gets the message. WheelRig fills the
 * control, routes its events through a counter and puts a counting procedure in front of the
 * form's own. The first test runs a table of cases, each on a fresh rig; the second compares
 * pixels to show when the view moves and when it is held. The form's count and saved procedure are
 * globals, so only one WheelRig may exist at a time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/win32/Win32Rig.h"

namespace ambrel::test {
namespace {

// The wheel turns the form's own procedure saw (what the container gets).
int g_formWheels = 0;
WNDPROC g_formProc = nullptr;
LRESULT CALLBACK CountingFormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL) ++g_formWheels;
    // The saved value may be a handle rather than a real function address, so it has to be called
    // through CallWindowProcW.
    return CallWindowProcW(g_formProc, hwnd, msg, wp, lp);
}

// Sets the system's lines per notch for the life of the object, then puts it back.
struct WheelLinesSetting {
    explicit WheelLinesSetting(UINT lines) {
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
        Set(lines);
    }
    ~WheelLinesSetting() { Set(saved); }
    // The last argument of 0 keeps the change out of the user's profile and sends no
    // WM_SETTINGCHANGE. The control is not told, so it has to look the setting up itself.
    static void Set(UINT lines) { SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0); }
    UINT saved = 3;
};

// The control holding one-row lines 1..60 of a 100-line limit, the newest at the bottom,
// with its events counted and the form's wheel messages counted.
struct WheelRig : Win32Rig {
    WheelRig() {
        int32_t keep = 100;
        box->SetNumLines(keep);
        for (int i = 1; i <= 60; ++i) AddLine(i);
        // Set after the 60 lines are in, so that filling the control counts no events.
        host.SetEvents(&events);
        g_formWheels = 0;
        g_formProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            form.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingFormProc)));
        Pump();
    }
    // Runs before the members and the base class are destroyed: the form still exists to get its
    // procedure back, and the host stops using "events" before that object goes.
    ~WheelRig() {
        SetWindowLongPtrW(form.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_formProc));
        host.SetEvents(box.get());
    }
    void AddLine(int n) {
        const std::string s = "line " + std::to_string(n);
        box->AddLine(std::u16string(s.begin(), s.end()));
    }
    void Turn(HWND to, int delta, WPARAM keys = 0, UINT msg = WM_MOUSEWHEEL) {
        // The delta is signed but travels in the high word, so it is narrowed to 16 bits first:
        // -120 becomes 0xFF88, with the key flags in the low word.
        SendMessageW(to, msg, MAKEWPARAM(keys, static_cast<WORD>(static_cast<int16_t>(delta))),
                     MAKELPARAM(10, 10));
    }
    int32_t Value() { return host.VPos().Value(); }
    // The text area's pixels (left of the scroll bar, whose thumb moves with the range).
    std::vector<uint32_t> Text() {
        const Pixels p = Screen();
        const int width = p.Width() - GetSystemMetrics(SM_CXVSCROLL);
        std::vector<uint32_t> v;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < width; ++x) v.push_back(p.At(x, y));
        return v;
    }

    CountingEvents events{*box};
};

TEST(Win32Wheel, RealWheelMessagesMoveTheViewOnceAndCtrlOrTheHorizontalWheelReachTheContainer) {
    enum Where { kDisplay, kScrollBar, kControl };
    struct Case {
        const char* what;
        Where where;
        UINT linesSetting;
        std::vector<int> deltas;
        WPARAM keys;
        UINT msg;
        int32_t scrollTo;  // 0: the newest line at the bottom
        int32_t value;     // afterwards
        // Change events in all; per turn, deliveries to the control and messages the
        // form got (-1: as the platform's DefWindowProc hands it on; Wine's keeps the
        // horizontal wheel at the child).
        int changes, wheels, formWheels;
    };
    const Case cases[] = {
        {"one notch on the display", kDisplay, 3, {120}, 0, WM_MOUSEWHEEL, 0, 57, 1, 1, 0},
        {"on the scroll bar", kScrollBar, 3, {120}, 0, WM_MOUSEWHEEL, 0, 57, 1, 1, 0},
        {"on the control window", kControl, 3, {120}, 0, WM_MOUSEWHEEL, 0, 57, 1, 1, 0},
        {"three partial deltas", kDisplay, 3, {40, 40, 40}, 0, WM_MOUSEWHEEL, 0, 57, 1, 1, 0},
        {"the system's setting", kDisplay, 7, {240}, 0, WM_MOUSEWHEEL, 0, 46, 1, 1, 0},
        {"page scroll", kDisplay, WHEEL_PAGESCROLL, {120}, 0, WM_MOUSEWHEEL, 0, 50, 1, 1, 0},
        {"towards the newest at the newest", kDisplay, 3, {-120}, 0, WM_MOUSEWHEEL, 0, 60, 0, 1, 0},
        {"back past the oldest", kScrollBar, 3, {120 * 40}, 0, WM_MOUSEWHEEL, 0, 1, 1, 1, 0},
        {"back at the oldest", kDisplay, 3, {120}, 0, WM_MOUSEWHEEL, 1, 1, 0, 1, 0},
        {"forward", kControl, 3, {-120}, 0, WM_MOUSEWHEEL, 30, 33, 1, 1, 0},
        {"Ctrl on the display", kDisplay, 3, {120}, MK_CONTROL, WM_MOUSEWHEEL, 0, 60, 0, 0, 1},
        {"Ctrl on the scroll bar", kScrollBar, 3, {120}, MK_CONTROL, WM_MOUSEWHEEL, 0, 60, 0, 0, 1},
        {"Ctrl on the control", kControl, 3, {120}, MK_CONTROL, WM_MOUSEWHEEL, 0, 60, 0, 0, 1},
        {"horizontal wheel", kDisplay, 3, {120}, 0, WM_MOUSEHWHEEL, 0, 60, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WheelRig rig;
        WheelLinesSetting setting(c.linesSetting);
        if (c.scrollTo) rig.host.VPos().SetValue(c.scrollTo);
        Pump();
        // Moving to the starting position may itself raise a change, so the count starts again
        // just before the turns.
        rig.events.changes = 0;
        const HWND to = c.where == kDisplay     ? rig.Display()
                        : c.where == kScrollBar ? rig.host.VPosWindow()
                                                : rig.host.Window();
        for (int d : c.deltas) rig.Turn(to, d, c.keys, c.msg);
        Pump();
        EXPECT_EQ(rig.Value(), c.value);
        EXPECT_EQ(rig.events.changes, c.changes);
        // Each message is delivered, even a partial one that does not yet move the view: the three
        // deltas of 40 count as 3 wheels but 1 change.
        EXPECT_EQ(rig.events.wheels, static_cast<int>(c.deltas.size()) * c.wheels);
        if (c.formWheels >= 0) {
            EXPECT_EQ(g_formWheels, static_cast<int>(c.deltas.size()) * c.formWheels);
        }
        EXPECT_TRUE(rig.callbacks.errors.empty());
    }
}

TEST(Win32Wheel, APictureFollowsTheWheelIsHeldWhileLinesArriveAndStaysDuringADrag) {
    WheelRig rig;
    WheelLinesSetting setting(3);
    const auto newest = rig.Text();
    // Two notches at 3 lines each: 60 - 6 = 54.
    rig.Turn(rig.Display(), 240);
    Pump();
    ASSERT_EQ(rig.Value(), 54);
    const auto back = rig.Text();
    EXPECT_NE(back, newest);
    rig.AddLine(61);
    rig.AddLine(62);
    Pump();
    EXPECT_EQ(rig.Value(), 54);
    EXPECT_EQ(rig.Text(), back) << "the view moved back by the wheel is held";

    rig.Mouse(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    rig.Turn(rig.Display(), 120);
    rig.Turn(rig.host.VPosWindow(), -120);
    Pump();
    EXPECT_EQ(rig.Value(), 54) << "a drag keeps the rows shown at the press";
    rig.Mouse(WM_LBUTTONUP, 5, 5, 0);
    // Ten notches forward would be 54 + 30 = 84. The view stops at 62, the newest line now that 61
    // and 62 have arrived, which also shows that the release ended the drag's hold.
    rig.Turn(rig.Display(), -120 * 10);
    Pump();
    EXPECT_EQ(rig.Value(), 62);
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

}  // namespace
}  // namespace ambrel::test
