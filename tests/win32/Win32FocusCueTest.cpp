// The focus cue by real pixels: what the focused display shows beside its unfocused
// picture (the buffer's, which never holds the cue), through the UI state, a click, the
// keyboard, and the drawing paths that rewrite the display.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/win32/Win32Rig.h"

namespace ambrel::test {
namespace {

// The UI-state changes the form's own procedure was asked for.
std::vector<WPARAM> g_changes;
WNDPROC g_formProc = nullptr;
LRESULT CALLBACK RecordingFormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHANGEUISTATE) g_changes.push_back(wp);
    return CallWindowProcW(g_formProc, hwnd, msg, wp, lp);
}

// The control with one-row lines 1..40, an edit box beside it to take the focus away.
struct CueRig : Win32Rig {
    CueRig() : Win32Rig(320, 240) {
        int32_t keep = 100;
        box->SetNumLines(keep);
        for (int i = 1; i <= 40; ++i) {
            const std::string s = "line " + std::to_string(i) + " of the log";
            box->AddLine(std::u16string(s.begin(), s.end()));
        }
        host.SetBounds(RECT{0, 0, 320, 220});
        elsewhere = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 224, 60, 14, form.Get(),
                                    nullptr, nullptr, nullptr);
        g_changes.clear();
        g_formProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            form.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingFormProc)));
        Pump();
    }
    ~CueRig() { SetWindowLongPtrW(form.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_formProc)); }
    // The form's UI state as the window system hands it down to every window of the
    // form (the system's own controls hide their focus cues by it).
    void ShowCues(bool show) {
        SendMessageW(Display(), WM_UPDATEUISTATE, MAKEWPARAM(show ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS), 0);
        Pump();
    }
    // The picture without the cue: the buffer, which the display copies.
    Pixels Picture() {
        const win32::TwipScale& s = host.Scale();
        return Pixels::Of(reinterpret_cast<HDC>(host.Buffer().hDC()), s.PixelsX(host.Buffer().Width()),
                          s.PixelsY(host.Buffer().Height()));
    }
    Pixels Shown() {
        Pump();
        return Screen();
    }
    // The display's columns left of the scroll bar.
    int Uncovered() const {
        RECT bar{};
        GetWindowRect(host.VPosWindow(), &bar);
        MapWindowPoints(nullptr, Display(), reinterpret_cast<POINT*>(&bar), 2);
        return bar.left;
    }
    HWND elsewhere = nullptr;
};

// Pixels left of column right (the uncovered part of the display) that differ.
int Differences(const Pixels& a, const Pixels& b, int right) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < right; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
}

// Empty when the pixels where shown differs from picture (left of column right) form a
// dotted rectangle one pixel inside that part of the display: every difference on its
// four sides, and along each side every other pixel differs. Otherwise what is wrong.
std::string CueProblem(const Pixels& shown, const Pixels& picture, int right) {
    if (shown.Width() != picture.Width() || shown.Height() != picture.Height()) return "sizes differ";
    const int left = 1, top = 1, r = right - 2, bottom = shown.Height() - 2;
    const auto differs = [&](int x, int y) { return shown.At(x, y) != picture.At(x, y); };
    std::ostringstream why;
    int count = 0;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < right; ++x) {
            if (!differs(x, y)) continue;
            ++count;
            const bool onSide = ((x == left || x == r) && y >= top && y <= bottom) ||
                                ((y == top || y == bottom) && x >= left && x <= r);
            if (!onSide) {
                why << "a difference off the rectangle at (" << x << ", " << y << ")";
                return why.str();
            }
        }
    if (count == 0) return "no cue";
    for (int x = left + 1; x < r - 1; ++x)
        for (int y : {top, bottom})
            if (differs(x, y) == differs(x + 1, y)) {
                why << "not dotted at (" << x << ", " << y << ")";
                return why.str();
            }
    for (int y = top + 1; y < bottom - 1; ++y)
        for (int x : {left, r})
            if (differs(x, y) == differs(x, y + 1)) {
                why << "not dotted at (" << x << ", " << y << ")";
                return why.str();
            }
    return {};
}

TEST(Win32FocusCue, TheFocusedDisplayDiffersFromItsPictureExactlyOnADottedRectangleInsideItsEdge) {
    CueRig rig;
    const Pixels unfocused = rig.Shown();
    const int right = rig.Uncovered();
    ASSERT_EQ(Differences(unfocused, rig.Picture(), right), 0) << "no cue without the focus";
    SetFocus(rig.Display());
    const Pixels focused = rig.Shown();
    EXPECT_TRUE(rig.host.FocusCueShown());
    EXPECT_EQ(CueProblem(focused, unfocused, right), "");
    EXPECT_EQ(Differences(rig.Picture(), unfocused, right), 0) << "the cue never enters the buffer";

    rig.ShowCues(false);
    EXPECT_EQ(Differences(rig.Shown(), unfocused, right), 0) << "hidden by the UI state";
    rig.ShowCues(true);
    EXPECT_EQ(rig.Shown(), focused);
    SetFocus(rig.elsewhere);
    EXPECT_EQ(Differences(rig.Shown(), unfocused, right), 0) << "gone with the focus";
    EXPECT_FALSE(rig.host.FocusCueShown());
}

TEST(Win32FocusCue, AClickHidesItUntilAKeyIsPressedAndTabbingInShowsIt) {
    CueRig rig;
    rig.Mouse(WM_LBUTTONDOWN, 0, 5, MK_LBUTTON);
    rig.Mouse(WM_LBUTTONUP, 0, 5, 0);
    ASSERT_EQ(GetFocus(), rig.Display());
    EXPECT_EQ(Differences(rig.Shown(), rig.Picture(), rig.Uncovered()), 0) << "no cue after a click";
    SendMessageW(rig.Display(), WM_KEYDOWN, VK_SHIFT, 1);  // a key that moves nothing
    EXPECT_EQ(CueProblem(rig.Shown(), rig.Picture(), rig.Uncovered()), "");

    // A mouse user's form hides cues; the keyboard used on the control shows them.
    SetFocus(rig.elsewhere);
    rig.ShowCues(false);
    const Pixels unfocused = rig.Shown();
    SetFocus(rig.Display());
    EXPECT_EQ(Differences(rig.Shown(), unfocused, rig.Uncovered()), 0);
    SendMessageW(rig.Display(), WM_KEYDOWN, VK_UP, 1);
    SendMessageW(rig.Display(), WM_KEYUP, VK_UP, 1 | (3u << 30));
    EXPECT_EQ(CueProblem(rig.Shown(), rig.Picture(), rig.Uncovered()), "");
    EXPECT_EQ(g_changes, std::vector<WPARAM>{MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)})
        << "the form is asked to show focus cues from then on, once";
    SendMessageW(rig.Display(), WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(g_changes.size(), 1u);
}

TEST(Win32FocusCue, APushAPaintAScrollAndAResizeKeepIt) {
    CueRig rig;
    SetFocus(rig.Display());
    ASSERT_EQ(CueProblem(rig.Shown(), rig.Picture(), rig.Uncovered()), "");
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a push", [&] { rig.box->AddLine(u"one more line"); }},
        {"a paint", [&] { RedrawWindow(rig.Display(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }},
        {"a partial paint",
         [&] {
             RECT part = {20, 20, 60, 300};
             RedrawWindow(rig.Display(), &part, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
         }},
        {"a scroll by a key", [&] { SendMessageW(rig.Display(), WM_KEYDOWN, VK_PRIOR, 1); }},
        {"a scroll by the bar",
         [&] {
             SendMessageW(rig.host.Window(), WM_VSCROLL, SB_LINEUP,
                          reinterpret_cast<LPARAM>(rig.host.VPosWindow()));
         }},
        {"a push scrolled back", [&] { rig.box->AddLine(u"and another"); }},
        {"a drag's highlight",
         [&] {
             rig.Mouse(WM_LBUTTONDOWN, 0, 5, MK_LBUTTON);
             SendMessageW(rig.Display(), WM_KEYDOWN, VK_SHIFT, 1);  // the keyboard again
         }},
        {"the drag's end", [&] { rig.Mouse(WM_LBUTTONUP, 0, 5, 0); }},
        {"a smaller size", [&] { rig.host.SetBounds(RECT{0, 0, 250, 180}); }},
        {"a larger size", [&] { rig.host.SetBounds(RECT{0, 0, 300, 215}); }},
        {"a new back colour",
         [&] {
             host::OleColor c = 0x00D0FFFF;
             rig.box->SetBackColor(c);
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        const Pixels shown = rig.Shown();
        if (std::string(name) == "a drag's highlight") {
            EXPECT_GT(Differences(shown, rig.Picture(), rig.Uncovered()), 0);  // checked at the end
            continue;
        }
        EXPECT_EQ(CueProblem(shown, rig.Picture(), rig.Uncovered()), "");
    }
    SetFocus(rig.elsewhere);
    const Pixels left = rig.Shown(), picture = rig.Picture();
    EXPECT_EQ(Differences(left, picture, rig.Uncovered()), 0) << "taken away whole after all of them";

    EXPECT_TRUE(rig.callbacks.errors.empty());
}

}  // namespace
}  // namespace ambrel::test
