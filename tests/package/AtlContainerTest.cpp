// An ActiveX container nobody here wrote: Wine's ATL (window class AtlAxWin from
// atl.dll) creates the registered control by ProgID, sites and activates it; lines
// added through the dispatch it hands out must show on screen.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include "support/package/PackageTestSupport.h"
#include "TestContainer.h"

namespace ambrel::package::test {
namespace {

// Fixture for both tests: each one registers the control afresh, loads ATL for its exported
// functions, and unregisters at the end. The apartment is a member, so COM is initialised before
// SetUp and outlasts TearDown, while interface pointers held in a test body are released before
// atl.dll is freed.
struct AtlContainer : ::testing::Test {
    ComApartment com;
    HMODULE atl = nullptr;
    void SetUp() override {
        ASSERT_EQ(RunProcess(Regsvr32(L"/s")), 0u);
        atl = LoadLibraryW(L"atl.dll");
        ASSERT_TRUE(atl);
    }
    // Runs even when an assertion in SetUp fails, so the library handle may still be null here;
    // unregistering happens either way.
    void TearDown() override {
        if (atl) FreeLibrary(atl);
        EXPECT_EQ(RunProcess(Regsvr32(L"/s /u")), 0u);
    }
    template <typename F>
    F Proc(const char* name) {
        // GetProcAddress gives null for a name that is not exported, so callers assert the result
        // before calling through it. The step through void* keeps compilers from warning about a
        // cast between unrelated function types.
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(atl, name)));
    }
};

TEST_F(AtlContainer, HostsTheControlByProgIdAndShowsLinesAddedThroughItsDispatch) {
    auto init = Proc<BOOL(WINAPI*)()>("AtlAxWinInit");
    auto getControl = Proc<HRESULT(WINAPI*)(HWND, IUnknown**)>("AtlAxGetControl");
    ASSERT_TRUE(init && getControl);
    ASSERT_TRUE(init());

    ambrel::test::FormWindow window(400, 300);
    // AtlAxWin takes its window text as the name of the control to create, so the ProgID goes
    // where a caption normally would.
    HWND ax = CreateWindowExW(0, L"AtlAxWin", L"Ambrel.AmbrelBox", WS_CHILD | WS_VISIBLE, 20, 20,
                              320, 220, window.Get(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(ax);
    PumpMessages();
    ComPtr<IUnknown> control;
    ASSERT_EQ(getControl(ax, control.Out()), S_OK);
    ASSERT_TRUE(control);

    HWND controlWindow = nullptr;
    ASSERT_EQ(control.As<IOleWindow>(IID_IOleWindow)->GetWindow(&controlWindow), S_OK);
    EXPECT_TRUE(IsWindowVisible(controlWindow));
    EXPECT_EQ(GetParent(controlWindow), ax) << "activated in place in ATL's window";
    const HWND display = DisplayWindowOf(controlWindow);
    ASSERT_TRUE(display);
    // An OLE colour with the high bit set names a system colour by its index, here 15, so it must
    // be resolved to a real pixel value before it can be compared with the screen.
    const uint32_t face = ambrel::test::PixelColour(0x8000000F);  // the default BackColor
    const RECT text = TextArea(display);
    // The empty control shows nothing but background, so pixels of another colour counted after
    // the lines are added can only come from them.
    EXPECT_EQ(Screen(display).CountNot(face, text), 0);

    ComPtr<IDispatch> dispatch = control.As<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(dispatch);
    // GetIDsOfNames takes pointers to non-const strings, so the name sits in a writable array
    // instead of being passed as a literal.
    wchar_t addLine[] = L"AddLine";
    LPOLESTR names[] = {addLine};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    // Inside this loop the name text is the string being added; after it, text is the RECT of the
    // display again.
    for (const wchar_t* text : {L"first line through ATL", L"second line through ATL"}) {
        VARIANT arg;
        V_VT(&arg) = VT_BSTR;
        V_BSTR(&arg) = SysAllocString(text);
        DISPPARAMS params = {&arg, nullptr, 1, 0};
        EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                                   nullptr),
                  S_OK);
        // The caller keeps ownership of Invoke's arguments, so the string is freed here on every
        // round.
        VariantClear(&arg);
    }
    const ambrel::test::Pixels shown = Screen(display);
    EXPECT_GT(shown.CountNot(face, text), 40) << "the lines are on screen";
    // Two lines, newest at the bottom: nothing in the top half.
    EXPECT_EQ(shown.CountNot(face, RECT{0, 0, text.right, text.bottom / 2}), 0);

    // The test's own references go first, so that none of them keeps the control alive once its
    // container window is destroyed.
    dispatch.Reset();
    control.Reset();
    DestroyWindow(ax);
    PumpMessages();
}

// A dialog-style form around ATL's container: an edit box, the control, a button; the
// loop runs IsDialogMessage. ATL's host window passes no focus on, so it is made a
// control parent for dialog navigation to look inside it.
TEST_F(AtlContainer, OnADialogStyleFormTabReachesTheControlAndItsKeysScrollTheLog) {
    auto init = Proc<BOOL(WINAPI*)()>("AtlAxWinInit");
    auto getControl = Proc<HRESULT(WINAPI*)(HWND, IUnknown**)>("AtlAxGetControl");
    ASSERT_TRUE(init && getControl);
    init();  // registered already when an earlier test of the process did it

    ambrel::test::FormWindow window(400, 300);
    // Dialog navigation follows the order in which sibling windows were created: edit box,
    // control, button. The Tab checks below depend on it.
    const HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 0,
                                      200, 18, window.Get(), nullptr, nullptr, nullptr);
    const HWND ax = CreateWindowExW(WS_EX_CONTROLPARENT, L"AtlAxWin", L"Ambrel.AmbrelBox",
                                    WS_CHILD | WS_VISIBLE, 20, 20, 320, 220, window.Get(), nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    const HWND button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20,
                                        250, 80, 24, window.Get(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(edit && ax && button);
    PumpMessages();
    ComPtr<IUnknown> control;
    ASSERT_EQ(getControl(ax, control.Out()), S_OK);
    HWND controlWindow = nullptr;
    ASSERT_EQ(control.As<IOleWindow>(IID_IOleWindow)->GetWindow(&controlWindow), S_OK);
    const HWND display = DisplayWindowOf(controlWindow);
    // The scroll bar is a window of its own, a direct child of the control's window, hence SB_CTL
    // in the position reads below.
    const HWND bar = FindWindowExW(controlWindow, nullptr, L"SCROLLBAR", nullptr);
    ASSERT_TRUE(display && bar);
    ComPtr<IDispatch> dispatch = control.As<IDispatch>(IID_IDispatch);
    wchar_t addLine[] = L"AddLine";
    LPOLESTR names[] = {addLine};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    // One line fewer than the limit, so all 19 stay and the newest has position 18.
    for (int i = 0; i < 19; ++i) {  // the default NumLines is 20
        VARIANT arg;
        V_VT(&arg) = VT_BSTR;
        V_BSTR(&arg) = SysAllocString(L"a line through ATL");
        DISPPARAMS params = {&arg, nullptr, 1, 0};
        ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
                  S_OK);
        VariantClear(&arg);
    }
    const auto loop = [&] { DialogLoop(window.Get()); };
    const auto press = [&](UINT vk, bool shift) { PressKey(window.Get(), vk, shift); };

    SetFocus(edit);
    loop();
    press(VK_TAB, false);
    EXPECT_EQ(GetFocus(), display);
    const int newest = GetScrollPos(bar, SB_CTL);
    ASSERT_EQ(newest, 18);  // 19 lines: positions 0..18
    // The position goes from 18 to 17 with Up, to 7 with Page Up (ten lines), to 0 with Home and
    // back to 18 with End.
    press(VK_UP, false);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), newest - 1);
    EXPECT_EQ(GetFocus(), display) << "the arrow keys are the control's, not the dialog's";
    press(VK_PRIOR, false);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), newest - 11);
    press(VK_HOME, false);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    press(VK_END, false);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), newest);
    press(VK_TAB, false);
    EXPECT_EQ(GetFocus(), button);
    press(VK_TAB, true);
    EXPECT_EQ(GetFocus(), display);
    press(VK_TAB, true);
    EXPECT_EQ(GetFocus(), edit);

    RECT r{};
    GetClientRect(display, &r);
    // The focus is on the edit box at this point, so finding it on the display afterwards shows
    // that the click moved it. The coordinates are relative to the display: 5 from the left, 4
    // above the bottom edge.
    SendMessageW(display, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, r.bottom - 4));
    SendMessageW(display, WM_LBUTTONUP, 0, MAKELPARAM(5, r.bottom - 4));
    loop();
    EXPECT_EQ(GetFocus(), display) << "a click gives the focus";

    dispatch.Reset();
    control.Reset();
    DestroyWindow(ax);
    PumpMessages();
}

}  // namespace
}  // namespace ambrel::package::test
