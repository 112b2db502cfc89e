// The keyboard on the Windows run time: a dialog-style form (an edit box, the control, a
// button) whose loop runs IsDialogMessage, real key messages posted to the focused
// window and pumped through it; where the focus goes and what the keys do to Value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/win32/Win32Rig.h"

namespace ambrel::test {
namespace {

// What reached the form's own procedure that a control's key should never send there.
int g_formContextMenus = 0;
int g_formKeyMenus = 0;
WNDPROC g_formProc = nullptr;
LRESULT CALLBACK CountingFormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CONTEXTMENU) ++g_formContextMenus;
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_KEYMENU) {
        ++g_formKeyMenus;
        return 0;  // no menu loop to wait in
    }
    return CallWindowProcW(g_formProc, hwnd, msg, wp, lp);
}

// Holds the given keys down in the thread's key state while it lives (what GetKeyState
// reports while a posted key message is handled).
struct HeldKeys {
    explicit HeldKeys(std::initializer_list<BYTE> keys) {
        GetKeyboardState(saved);
        BYTE now[256];
        GetKeyboardState(now);
        for (BYTE k : keys) now[k] = 0x80;
        SetKeyboardState(now);
    }
    ~HeldKeys() { SetKeyboardState(saved); }
    BYTE saved[256];
};

// The form: an edit box, the control (one-row lines 1..60 of a 100-line limit, newest at
// the bottom) and a button, in that tab order.
struct DialogRig : Win32Rig {
    DialogRig() : Win32Rig(400, 300) {
        edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 0,
                               200, 24, form.Get(), nullptr, nullptr, nullptr);
        button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 270,
                                 80, 24, form.Get(), nullptr, nullptr, nullptr);
        SetWindowPos(host.Window(), edit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        host.SetBounds(RECT{0, 30, 320, 260});
        int32_t keep = 100;
        box->SetNumLines(keep);
        for (int i = 1; i <= 60; ++i) {
            const std::string s = "line " + std::to_string(i);
            box->AddLine(std::u16string(s.begin(), s.end()));
        }
        g_formContextMenus = g_formKeyMenus = 0;
        g_formProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            form.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingFormProc)));
        Loop();
    }
    ~DialogRig() {
        host.SetModalObserver(nullptr);
        SetWindowLongPtrW(form.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_formProc));
    }
    // The form's message loop, as a dialog-style host runs it.
    void Loop() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (IsDialogMessageW(form.Get(), &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // A key pressed and released on the focused window, through the loop. F10 and keys
    // with Alt come as system keys, as the keyboard sends them.
    void Press(UINT vk, std::initializer_list<BYTE> held = {}) {
        HeldKeys keys(held);
        bool alt = false;
        for (BYTE k : held) alt = alt || k == VK_MENU;
        const bool sys = alt || vk == VK_F10;
        const HWND to = GetFocus();
        const LPARAM altBit = alt ? (LPARAM{1} << 29) : 0;
        PostMessageW(to, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1 | altBit);
        PostMessageW(to, sys ? WM_SYSKEYUP : WM_KEYUP, vk, 1 | altBit | (LPARAM{3} << 30));
        Loop();
    }
    int16_t Value() const { return const_cast<win32::Win32Host&>(host).VPos().Value(); }

    HWND edit = nullptr;
    HWND button = nullptr;
};

TEST(Win32Keyboard, TabReachesTheControlsDisplayAndLeavesItShiftTabComesBack) {
    DialogRig rig;
    SetFocus(rig.edit);
    rig.Loop();
    rig.Press(VK_TAB);
    EXPECT_EQ(GetFocus(), rig.Display());
    rig.Press(VK_TAB);
    EXPECT_EQ(GetFocus(), rig.button) << "Tab is not the control's";
    rig.Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(GetFocus(), rig.Display());
    rig.Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(GetFocus(), rig.edit);
    EXPECT_EQ(rig.Value(), 60) << "passing through moves nothing";
}

TEST(Win32Keyboard, TheFocusEndsOnTheDisplayWhicheverWindowGetsItAndALeftPressTakesIt) {
    DialogRig rig;
    for (const HWND to : {rig.host.Window(), rig.host.VPosWindow(), rig.Display()}) {
        SetFocus(rig.edit);
        SetFocus(to);
        rig.Loop();
        EXPECT_EQ(GetFocus(), rig.Display());
    }
    SetFocus(rig.edit);
    RECT r{};
    GetClientRect(rig.Display(), &r);
    rig.Mouse(WM_LBUTTONDOWN, 0, r.bottom - 5, MK_LBUTTON);
    EXPECT_EQ(GetFocus(), rig.Display());
    EXPECT_TRUE(rig.box->LockDisplay()) << "the press still starts its drag";
    rig.Mouse(WM_LBUTTONUP, 40, r.bottom - 5, 0);
    EXPECT_EQ(rig.callbacks.selected, std::vector<std::u16string>{u"line 60"});

    SetFocus(rig.edit);
    rig.host.SetModalObserver([](HWND about) { PostMessageW(about, WM_CLOSE, 0, 0); });
    rig.Mouse(WM_RBUTTONDOWN, 5, 5, MK_RBUTTON);
    rig.Mouse(WM_RBUTTONUP, 5, 5, 0);
    EXPECT_NE(GetFocus(), rig.Display()) << "only the left button takes the focus";
}

TEST(Win32Keyboard, EachKeyMovesValueThroughTheLoopAndTheFocusStays) {
    struct Case {
        const char* name;
        int16_t from;  // 0: the newest line at the bottom
        UINT vk;
        std::initializer_list<BYTE> held;
        int16_t value;
    };
    const Case cases[] = {
        {"Up", 0, VK_UP, {}, 59},
        {"Down", 30, VK_DOWN, {}, 31},
        {"Down at the newest", 0, VK_DOWN, {}, 60},
        {"Page Up", 0, VK_PRIOR, {}, 50},
        {"Page Down", 30, VK_NEXT, {}, 40},
        {"Page Down near the newest", 55, VK_NEXT, {}, 60},
        {"Home", 0, VK_HOME, {}, 1},
        {"Ctrl+Home", 0, VK_HOME, {VK_CONTROL}, 1},
        {"End", 20, VK_END, {}, 60},
        {"Ctrl+End", 20, VK_END, {VK_CONTROL}, 60},
        {"Shift+Page Up is the container's", 0, VK_PRIOR, {VK_SHIFT}, 60},
        {"Alt+Home is the container's", 30, VK_HOME, {VK_MENU}, 30},
    };
    DialogRig rig;
    rig.host.VPos().SetLargeChange(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.host.VPos().SetValue(c.from ? c.from : 60);
        SetFocus(rig.Display());
        rig.Loop();
        rig.Press(c.vk, c.held);
        EXPECT_EQ(rig.Value(), c.value);
        EXPECT_EQ(GetFocus(), rig.Display()) << "no key but Tab moves the focus";
    }
    EXPECT_EQ(AmbrelBoxProbe::HistoryOf(*rig.box).Lines().Count(), 60);
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

TEST(Win32Keyboard, EndLetsTheViewFollowAgainAndKeysDuringADragDoNothing) {
    DialogRig rig;
    SetFocus(rig.Display());
    rig.Press(VK_PRIOR);
    ASSERT_EQ(rig.Value(), 50);
    rig.box->AddLine(u"line 61");
    EXPECT_EQ(rig.Value(), 50) << "held while lines arrive";
    rig.Press(VK_END);
    rig.box->AddLine(u"line 62");
    EXPECT_EQ(rig.Value(), 62) << "following the newest line again";

    RECT r{};
    GetClientRect(rig.Display(), &r);
    rig.Mouse(WM_LBUTTONDOWN, 0, r.bottom - 5, MK_LBUTTON);
    for (UINT vk : {VK_UP, VK_PRIOR, VK_HOME, VK_APPS}) rig.Press(vk);
    EXPECT_EQ(rig.Value(), 62);
    rig.Mouse(WM_LBUTTONUP, 40, r.bottom - 5, 0);
    EXPECT_EQ(rig.callbacks.selected, std::vector<std::u16string>{u"line 62"}) << "the row at the press";
    EXPECT_EQ(g_formContextMenus, 0);
}

TEST(Win32Keyboard, TheContextMenuKeyAndShiftF10OpenTheAboutDialogAndNothingElse) {
    DialogRig rig;
    std::vector<std::wstring> shown;
    rig.host.SetModalObserver([&](HWND about) {
        shown.push_back(Caption(about));
        PostMessageW(about, WM_CLOSE, 0, 0);
    });
    SetFocus(rig.Display());
    rig.Loop();
    rig.Press(VK_F10, {VK_SHIFT});
    rig.Press(VK_APPS);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"About Ambrelbox", L"About Ambrelbox"}));
    EXPECT_EQ(GetFocus(), rig.Display()) << "the focus is back where the key was pressed";
    EXPECT_EQ(g_formContextMenus, 0) << "the container sees no context menu of its own";
    EXPECT_EQ(g_formKeyMenus, 0) << "Shift+F10 starts no menu mode";
    EXPECT_EQ(rig.Value(), 60);
    rig.Press(VK_F10);  // F10 alone is the form's menu key
    EXPECT_EQ(g_formKeyMenus, 1);
    EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
}  // namespace ambrel::test
