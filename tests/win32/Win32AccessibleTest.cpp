/*
 * Checks what a screen reader gets from the display window: the IAccessible object behind it, the
 * WinEvents it raises, and its answers once the control is gone. The tests build a rig with known
 * lines, fetch the object with ObjectOf, and query it through small helpers that turn VARIANTs and
 * BSTRs into plain values. Events travel from a WinEvent hook through a pair of globals into
 * EventWatch::Take, so one watch can be in use at a time. Com comes first in each test, so that
 * COM outlives the pointers and rigs declared after it.
 */
#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "support/win32/Win32Rig.h"
#include "host/win32/ComPtr.h"

namespace ambrel::test {
namespace {

using win32::ComPtr;

// Packs a child id the way IAccessible methods take it. VT_I4 owns no memory, so neither this copy
// nor the caller's needs VariantClear.
VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Declare it before any ComPtr or rig: locals are destroyed in reverse order, so their interfaces
// are released before CoUninitialize runs.
struct Com {
    Com() { CoInitialize(nullptr); }
    ~Com() { CoUninitialize(); }
};

// The HRESULT is dropped, so callers test the returned pointer before using it. OBJID_CLIENT is a
// negative LONG, hence the cast to the DWORD the API takes.
ComPtr<IAccessible> ObjectOf(HWND window, LONG id = OBJID_CLIENT) {
    ComPtr<IAccessible> acc;
    AccessibleObjectFromWindow(window, static_cast<DWORD>(id), __uuidof(IAccessible),
                               reinterpret_cast<void**>(acc.Out()));
    return acc;
}

// A null BSTR becomes "(none)", which keeps "no name" apart from an empty name. The HRESULT goes
// out through hr when the caller wants it, and SysFreeString accepts null, so a failed call needs
// no branch of its own.
std::wstring NameOf(IAccessible* acc, LONG child, HRESULT* hr = nullptr) {
    BSTR name = nullptr;
    const HRESULT got = acc->get_accName(Child(child), &name);
    if (hr) *hr = got;
    std::wstring s = name ? std::wstring(name, SysStringLen(name)) : L"(none)";
    SysFreeString(name);
    return s;
}

// Role and state share a signature, so the getter is passed as a member pointer. A failed call and
// an answer that is not VT_I4 both give -1.
LONG LongOf(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), IAccessible* acc,
            LONG child) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED((acc->*get)(Child(child), &v)) || v.vt != VT_I4) return -1;
    return v.lVal;
}
LONG RoleOf(IAccessible* acc, LONG child) { return LongOf(&IAccessible::get_accRole, acc, child); }
LONG StateOf(IAccessible* acc, LONG child) { return LongOf(&IAccessible::get_accState, acc, child); }

std::wstring Line(int n) { return L"line " + std::to_wstring(n); }

// The control holding one-row lines 1..count of a 100-line limit, newest at the bottom.
struct ListRig : Win32Rig {
    // The limit is set before the lines go in, so count and limit together decide whether the
    // history starts full: ListRig(3, 3) does, ListRig(40) has room for 60 more.
    explicit ListRig(int count, int32_t limit = 100) {
        box->SetNumLines(limit);
        for (int i = 1; i <= count; ++i) AddLine(Line(i));
        Pump();
    }
    // wchar_t is 16 bits on Windows, so copying unit by unit keeps surrogate pairs intact.
    void AddLine(const std::wstring& s) { box->AddLine(std::u16string(s.begin(), s.end())); }
    // accLocation answers in screen coordinates, so the client rectangle is mapped to the screen;
    // a RECT is passed as its two corner points.
    RECT DisplayOnScreen() const {
        RECT r{};
        GetClientRect(Display(), &r);
        MapWindowPoints(Display(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

TEST(Win32Accessible, TheDisplayIsAReadOnlyListOfTheHistoryOldestFirst) {
    Com com;
    ListRig rig(40);
    ComPtr<IAccessible> acc = ObjectOf(rig.Display());
    ASSERT_TRUE(acc);
    EXPECT_EQ(RoleOf(acc.Get(), CHILDID_SELF), ROLE_SYSTEM_LIST);
    EXPECT_EQ(StateOf(acc.Get(), CHILDID_SELF), STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE);
    HRESULT hr = E_FAIL;
    EXPECT_EQ(NameOf(acc.Get(), CHILDID_SELF, &hr), L"(none)") << "the container's label names it";
    EXPECT_EQ(hr, S_FALSE);
    LONG count = 0;
    ASSERT_EQ(acc->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 40);

    EXPECT_EQ(NameOf(acc.Get(), 40), Line(40));
    EXPECT_EQ(NameOf(acc.Get(), 1), Line(1)) << "far back, out of view";
    EXPECT_EQ(RoleOf(acc.Get(), 40), ROLE_SYSTEM_LISTITEM);
    EXPECT_EQ(StateOf(acc.Get(), 40), STATE_SYSTEM_READONLY);
    EXPECT_EQ(StateOf(acc.Get(), 1), STATE_SYSTEM_READONLY | STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE);
    // With 40 lines the valid ids run from 0 (the list itself) to 40. 41 is just past the end and
    // -3 is below the range.
    for (LONG bad : {41L, -3L}) {
        BSTR name = nullptr;
        EXPECT_EQ(acc->get_accName(Child(bad), &name), E_INVALIDARG) << bad;
    }
    // Starts as a non-null junk value, so the null check below proves that the call wrote to it.
    IDispatch* childObject = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(acc->get_accChild(Child(40), &childObject), S_FALSE);  // a simple element
    EXPECT_EQ(childObject, nullptr);

    // Places: the newest line on the bottom row of the display, left of the scroll bar;
    // a line out of view has none.
    const RECT display = rig.DisplayOnScreen();
    const int textWidth = (display.right - display.left) - GetSystemMetrics(SM_CXVSCROLL);
    const int rowPixels = rig.host.Scale().PixelsY(AmbrelBoxProbe::PictureOf(*rig.box).LineHeight());
    LONG x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(acc->accLocation(&x, &y, &w, &h, Child(40)), S_OK);
    EXPECT_EQ(x, display.left);
    EXPECT_EQ(y + h, display.bottom);
    EXPECT_EQ(h, rowPixels);
    EXPECT_EQ(w, textWidth);
    LONG x39 = 0, y39 = 0, w39 = 0, h39 = 0;
    ASSERT_EQ(acc->accLocation(&x39, &y39, &w39, &h39, Child(39)), S_OK);
    EXPECT_EQ(y39 + h39, y);
    EXPECT_EQ(acc->accLocation(&x, &y, &w, &h, Child(1)), S_FALSE);
    LONG sx = 0, sy = 0, sw = 0, sh = 0;
    ASSERT_EQ(acc->accLocation(&sx, &sy, &sw, &sh, Child(CHILDID_SELF)), S_OK);
    // Unlike a line, the list itself covers the whole client area, including the part under the
    // scroll bar.
    EXPECT_EQ(sx, display.left);
    EXPECT_EQ(sy, display.top);
    EXPECT_EQ(sx + sw, display.right);
    EXPECT_EQ(sy + sh, display.bottom);

    VARIANT hit;
    VariantInit(&hit);
    ASSERT_EQ(acc->accHitTest(display.left + 3, display.bottom - rowPixels / 2, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 40);

    // Scrolled back: the states and places follow the view.
    rig.host.VPos().SetValue(10);
    EXPECT_EQ(StateOf(acc.Get(), 40) & STATE_SYSTEM_OFFSCREEN, STATE_SYSTEM_OFFSCREEN);
    EXPECT_EQ(StateOf(acc.Get(), 10), STATE_SYSTEM_READONLY);
    ASSERT_EQ(acc->accLocation(&x, &y, &w, &h, Child(10)), S_OK);
    EXPECT_EQ(y + h, display.bottom);

    // The parent is the window's standard object; the list knows its window.
    ComPtr<IDispatch> parent;
    ASSERT_EQ(acc->get_accParent(parent.Out()), S_OK);
    ComPtr<IAccessible> parentAcc = parent.As<IAccessible>(__uuidof(IAccessible));
    ASSERT_TRUE(parentAcc);
    // (Wine's standard window object answers for its window but not yet for its role.)
    HWND parentWindow = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(parentAcc.Get(), &parentWindow), S_OK);
    EXPECT_EQ(parentWindow, rig.Display());
    HWND found = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(acc.Get(), &found), S_OK);
    EXPECT_EQ(found, rig.Display());
}

// WinEvents of the display's client object, as an out-of-context hook sees them.
struct Event {
    DWORD event;
    LONG child;
    bool operator==(const Event&) const = default;
};
// Globals, because a WinEvent callback gets no user pointer through which to reach the EventWatch.
std::vector<Event> g_events;
HWND g_watched = nullptr;
// The hook covers the whole process, so events of other windows, and of this window's other
// objects, are dropped here.
void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (hwnd == g_watched && object == OBJID_CLIENT) g_events.push_back({event, child});
}

// Watches a window's client object for the events first..last while it lives; Take
// pumps (an out-of-context hook is called from the message loop) and hands over what came.
struct EventWatch {
    // The target is set and leftovers are cleared before the hook exists, so nothing from an
    // earlier watch is counted.
    EventWatch(HWND window, DWORD first, DWORD last) {
        g_watched = window;
        g_events.clear();
        hook = SetWinEventHook(first, last, nullptr, &OnWinEvent, GetCurrentProcessId(), 0,
                               WINEVENT_OUTOFCONTEXT);
    }
    ~EventWatch() {
        if (hook) UnhookWinEvent(hook);
    }
    // A copy would unhook the same handle twice.
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;
    std::vector<Event> Take() {
        Pump();
        // Empties the list as it returns it, so each Take reports only what came since the last
        // one.
        return std::exchange(g_events, {});
    }
    HWINEVENTHOOK hook = nullptr;
};

TEST(Win32Accessible, PushesRaiseCreateDestroyAndReorderQueuedLinesOnlyWhenPushedAndClearOneReorder) {
    Com com;
    ListRig rig(3, 3);
    // The range also spans EVENT_OBJECT_SHOW and EVENT_OBJECT_HIDE, so a stray one on the client
    // object would fail the exact comparisons.
    EventWatch watch(rig.Display(), EVENT_OBJECT_CREATE, EVENT_OBJECT_REORDER);
    ASSERT_TRUE(watch.hook);
    const auto take = [&] { return watch.Take(); };
    // A push into a full list of three: the destroy carries the id the oldest line had before the
    // change, the create the id the new line has after it.
    const std::vector<Event> fullPush = {
        {EVENT_OBJECT_DESTROY, 1}, {EVENT_OBJECT_CREATE, 3}, {EVENT_OBJECT_REORDER, CHILDID_SELF}};

    rig.AddLine(L"four");
    EXPECT_EQ(take(), fullPush);

    int32_t five = 5;
    rig.box->SetNumLines(five);
    EXPECT_TRUE(take().empty()) << "a new limit that trims nothing changes nothing";
    rig.AddLine(L"five");
    // Three lines under a limit of five: the new one becomes child 4 and nothing is destroyed.
    EXPECT_EQ(take(), (std::vector<Event>{{EVENT_OBJECT_CREATE, 4}, {EVENT_OBJECT_REORDER, CHILDID_SELF}}));

    // Four lines are held here, limit five. Two more would make six, so one is trimmed at the
    // release and the new lines end up as children 4 and 5.
    rig.Mouse(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);  // a drag: lines queue
    rig.AddLine(L"six");
    rig.AddLine(L"seven");
    EXPECT_TRUE(take().empty());
    rig.Mouse(WM_LBUTTONUP, 5, 5, 0);
    // The queue goes in as one change: the oldest line went, the two new ones are the
    // last two children, and one reorder.
    const std::vector<Event> queued = {{EVENT_OBJECT_DESTROY, 1}, {EVENT_OBJECT_CREATE, 4},
                                       {EVENT_OBJECT_CREATE, 5}, {EVENT_OBJECT_REORDER, CHILDID_SELF}};
    EXPECT_EQ(take(), queued);

    rig.box->Clear();
    EXPECT_EQ(take(), (std::vector<Event>{{EVENT_OBJECT_REORDER, CHILDID_SELF}}));
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

TEST(Win32Accessible, TheListIsFocusableSaysWhileTheDisplayHasTheFocusAndRaisesAFocusEvent) {
    Com com;
    ListRig rig(5);
    const HWND elsewhere = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1,
                                           rig.form.Get(), nullptr, nullptr, nullptr);
    SetFocus(elsewhere);
    ComPtr<IAccessible> acc = ObjectOf(rig.Display());
    ASSERT_TRUE(acc);
    // Gives -1 when the VARIANT holds no id, which cannot be confused with CHILDID_SELF, since
    // that is 0.
    const auto focusOf = [&](HRESULT& hr) {
        VARIANT v;
        VariantInit(&v);
        hr = acc->get_accFocus(&v);
        return v.vt == VT_I4 ? v.lVal : -1;
    };
    EventWatch watch(rig.Display(), EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS);
    ASSERT_TRUE(watch.hook);
    const auto take = [&] { return watch.Take(); };
    const std::vector<Event> focused = {{EVENT_OBJECT_FOCUS, CHILDID_SELF}};
    HRESULT hr = E_FAIL;

    EXPECT_EQ(StateOf(acc.Get(), CHILDID_SELF), STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE);
    EXPECT_EQ(focusOf(hr), -1);
    EXPECT_EQ(hr, S_FALSE);
    SetFocus(rig.Display());
    EXPECT_EQ(take(), focused);
    EXPECT_EQ(StateOf(acc.Get(), CHILDID_SELF),
              STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    EXPECT_EQ(focusOf(hr), CHILDID_SELF);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(StateOf(acc.Get(), 5), STATE_SYSTEM_READONLY) << "a line never takes the focus";

    SetFocus(elsewhere);
    // The edit box raises a focus event of its own, but OnWinEvent filters it out by window.
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(StateOf(acc.Get(), CHILDID_SELF), STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE);
    EXPECT_EQ(focusOf(hr), -1);
    // Given to the control window, or by a press: the display raises it once it has it.
    SetFocus(rig.host.Window());
    EXPECT_EQ(take(), focused);
    SetFocus(elsewhere);
    rig.Mouse(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    rig.Mouse(WM_LBUTTONUP, 5, 5, 0);
    EXPECT_EQ(take(), focused);
    EXPECT_EQ(StateOf(acc.Get(), CHILDID_SELF) & STATE_SYSTEM_FOCUSED, STATE_SYSTEM_FOCUSED);
}

TEST(Win32Accessible, AReferenceKeptAfterTheControlIsGoneAnswersDisconnected) {
    Com com;
    // The outputs start with values a working object could leave behind (count 7, hr S_OK), so the
    // checks show that the calls really reported the cut-off. The -1 is LongOf's answer to a
    // failed call.
    const auto expectCutOff = [](IAccessible* acc) {
        LONG count = 7;
        EXPECT_EQ(acc->get_accChildCount(&count), RPC_E_DISCONNECTED);
        EXPECT_EQ(count, 0);
        HRESULT hr = S_OK;
        NameOf(acc, 1, &hr);
        EXPECT_EQ(hr, RPC_E_DISCONNECTED);
        EXPECT_EQ(StateOf(acc, CHILDID_SELF), -1);
        LONG x, y, w, h;
        EXPECT_EQ(acc->accLocation(&x, &y, &w, &h, Child(1)), RPC_E_DISCONNECTED);
        VARIANT hit;
        EXPECT_EQ(acc->accHitTest(0, 0, &hit), RPC_E_DISCONNECTED);
        IDispatch* parent = nullptr;
        EXPECT_EQ(acc->get_accParent(&parent), RPC_E_DISCONNECTED);
    };
    // Declared outside the block so that the reference outlives the rig, its control and its
    // windows.
    ComPtr<IAccessible> kept;
    {
        ListRig rig(5);
        kept = ObjectOf(rig.Display());
        ASSERT_TRUE(kept);
        LONG count = 0;
        ASSERT_EQ(kept->get_accChildCount(&count), S_OK);
        EXPECT_EQ(count, 5);
        ComPtr<IAccessible> again = ObjectOf(rig.Display());
        EXPECT_EQ(again.Get(), kept.Get()) << "one object for the display";
        rig.box.reset();  // the control goes, its windows are still there
        expectCutOff(kept.Get());
        // kept still holds the old object, so its address cannot have been reused and differing
        // pointers do mean differing objects.
        EXPECT_NE(ObjectOf(rig.Display()).Get(), kept.Get()) << "the system's object now";
    }
    expectCutOff(kept.Get());

    // The container destroys its window while the control still lives.
    ComPtr<IAccessible> held;
    {
        ListRig rig(5);
        held = ObjectOf(rig.Display());
        ASSERT_TRUE(held);
        // Destroying the form takes its child windows with it, while rig.box lives on until the
        // block ends. The object is therefore checked both here and after the rig is gone.
        DestroyWindow(rig.form.Get());
        expectCutOff(held.Get());
    }
    expectCutOff(held.Get());
}

}  // namespace
}  // namespace ambrel::test
