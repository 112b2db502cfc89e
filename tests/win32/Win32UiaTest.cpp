// The display's native UI Automation provider: its methods called directly, the same
// through Wine's UI Automation core from a client thread, and the announcements of new
// lines through a sink that records what would be raised.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "support/win32/UiaClient.h"
#include "support/win32/Win32Rig.h"
#include "host/win32/ComPtr.h"
#include "host/win32/accessibility/DisplayAutomation.h"
#include "host/win32/accessibility/UiaListProvider.h"
#include "host/win32/com/ObjectCount.h"

namespace ambrel::test {
namespace {

using win32::ComPtr;
namespace uia = win32::uia;

// Holds COM open on the test's thread for one scope. Tests declare it first, so it is destroyed
// last: the rig and the interface pointers declared after it are released before CoUninitialize
// runs.
struct Com {
    Com() { CoInitialize(nullptr); }
    ~Com() { CoUninitialize(); }
};

std::wstring Line(int n) { return L"line " + std::to_wstring(n); }
// Copies unit for unit: wchar_t and char16_t are both 16 bits wide on Windows, so no conversion is
// needed and surrogate pairs stay whole.
std::u16string Text(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }
std::wstring AnnouncementTextOf(const std::wstring& line, int32_t lines) {
    const std::u16string t = AnnouncementText(Text(line), lines);
    return std::wstring(t.begin(), t.end());
}

struct UiaRig : Win32Rig {
    explicit UiaRig(int count, int32_t limit = 100) {
        box->SetNumLines(limit);
        for (int i = 1; i <= count; ++i) AddLine(Line(i));
        Pump();
    }
    void AddLine(const std::wstring& s) { box->AddLine(Text(s)); }
    win32::DisplayAutomation& Automation() { return host.Automation(); }
    ComPtr<IRawElementProviderFragment> Root() {
        win32::ListProvider* root = Automation().Provider();
        // Share takes a reference of its own, so the returned pointer keeps the provider alive
        // even after the control has let go of it.
        return ComPtr<IRawElementProviderFragment>::Share(root);
    }
    RECT DisplayOnScreen() const {
        RECT r{};
        GetClientRect(Display(), &r);
        // A null target window means screen coordinates, which is what providers report rectangles
        // in. The count is 2 because a RECT is converted as its two corner points.
        MapWindowPoints(Display(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

// Asks an element for one property through IRawElementProviderSimple. The caller owns the returned
// VARIANT and must clear it when it carries a string, as NameOf does. An element that is null or
// lacks the interface gives VT_EMPTY and E_NOINTERFACE; pass hr to tell a refused call from a
// property that is merely not set.
VARIANT Property(IUnknown* element, PROPERTYID id, HRESULT* hr = nullptr) {
    VARIANT v;
    VariantInit(&v);
    ComPtr<IRawElementProviderSimple> simple =
        ComPtr<IUnknown>::Share(element).As<IRawElementProviderSimple>(IID_IRawElementProviderSimple);
    const HRESULT got = simple ? simple->GetPropertyValue(id, &v) : E_NOINTERFACE;
    if (hr) *hr = got;
    return v;
}
LONG LongProperty(IUnknown* e, PROPERTYID id) {
    VARIANT v = Property(e, id);
    // A failed call and a value of another type both come back as -1, so a comparison with an
    // expected control type or live setting fails in either case.
    return v.vt == VT_I4 ? v.lVal : -1;
}
int BoolProperty(IUnknown* e, PROPERTYID id) {  // 1 true, 0 false, -1 not a Boolean
    VARIANT v = Property(e, id);
    return v.vt == VT_BOOL ? (v.boolVal ? 1 : 0) : -1;
}
std::wstring NameOf(IUnknown* e) {
    VARIANT v = Property(e, UIA_NamePropertyId);
    // The length comes from the BSTR itself, not from a search for a terminator, so a name with an
    // embedded null is compared whole. Anything but a string, a null element included, reads as
    // "(none)".
    std::wstring s = v.vt == VT_BSTR ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L"(none)";
    VariantClear(&v);
    return s;
}

// Takes one navigation step. A null start gives a null result, so calls can be nested and only the
// end of the chain checked. A failed Navigate and a missing neighbour look alike here; tests that
// care about the HRESULT call Navigate themselves.
ComPtr<IRawElementProviderFragment> Go(IRawElementProviderFragment* from, NavigateDirection d) {
    ComPtr<IRawElementProviderFragment> to;
    if (from) from->Navigate(d, to.Out());
    return to;
}

// Copies the runtime id into a vector so that ids can be compared with ==. A failed call and a
// null array both give an empty vector.
std::vector<LONG> RuntimeIdOf(IRawElementProviderFragment* e) {
    SAFEARRAY* id = nullptr;
    if (FAILED(e->GetRuntimeId(&id)) || !id) return {};
    // Safe array bounds are inclusive, so 0 and -1 describe an empty array: if the bounds cannot
    // be read, the loop below does not run.
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(id, 1, &lo);
    SafeArrayGetUBound(id, 1, &hi);
    std::vector<LONG> parts;
    for (LONG i = lo; i <= hi; ++i) {
        LONG v = 0;
        SafeArrayGetElement(id, &i, &v);
        parts.push_back(v);
    }
    // The caller owns the array that GetRuntimeId hands out.
    SafeArrayDestroy(id);
    return parts;
}

// COM promises a stable pointer only for IUnknown; other interfaces of one object may differ in
// address. Both sides are therefore asked for IUnknown before the comparison. Two nulls do not
// count as the same object.
bool SameObject(IUnknown* a, IUnknown* b) {
    ComPtr<IUnknown> ua = ComPtr<IUnknown>::Share(a).As<IUnknown>(IID_IUnknown);
    ComPtr<IUnknown> ub = ComPtr<IUnknown>::Share(b).As<IUnknown>(IID_IUnknown);
    return ua && ua.Get() == ub.Get();
}

TEST(Win32Uia, TheRootIsAPoliteLiveListOfTheLinesOldestFirst) {
    Com com;
    UiaRig rig(40);
    ComPtr<IRawElementProviderFragment> root = rig.Root();
    ASSERT_TRUE(root);
    EXPECT_EQ(LongProperty(root.Get(), UIA_ControlTypePropertyId), uia::kListControlType);
    EXPECT_EQ(LongProperty(root.Get(), UIA_LiveSettingPropertyId), uia::kLiveSettingPolite);
    EXPECT_EQ(Property(root.Get(), UIA_NamePropertyId).vt, VT_EMPTY) << "the container's label names it";
    EXPECT_EQ(BoolProperty(root.Get(), UIA_IsKeyboardFocusablePropertyId), 1);
    SetFocus(rig.Display());
    EXPECT_EQ(BoolProperty(root.Get(), UIA_HasKeyboardFocusPropertyId), 1);
    SetFocus(rig.form.Get());
    EXPECT_EQ(BoolProperty(root.Get(), UIA_HasKeyboardFocusPropertyId), 0);

    ComPtr<IRawElementProviderSimple> simple = root.As<IRawElementProviderSimple>(IID_IRawElementProviderSimple);
    ComPtr<IRawElementProviderSimple> hostProvider;
    ASSERT_EQ(simple->get_HostRawElementProvider(hostProvider.Out()), S_OK);
    EXPECT_TRUE(hostProvider) << "the display window's own provider";
    ProviderOptions options{};
    ASSERT_EQ(simple->get_ProviderOptions(&options), S_OK);
    EXPECT_TRUE(options & ProviderOptions_ServerSideProvider);
    EXPECT_TRUE(RuntimeIdOf(root.Get()).empty()) << "a window's root takes the window's id";

    const RECT display = rig.DisplayOnScreen();
    UiaRect rect{};
    ASSERT_EQ(root->get_BoundingRectangle(&rect), S_OK);
    EXPECT_EQ(rect.left, display.left);
    EXPECT_EQ(rect.top, display.top);
    EXPECT_EQ(rect.width, display.right - display.left);
    EXPECT_EQ(rect.height, display.bottom - display.top);
    EXPECT_FALSE(Go(root.Get(), NavigateDirection_Parent)) << "the window's business";
    EXPECT_FALSE(Go(root.Get(), NavigateDirection_NextSibling));

    // The children: oldest first, named with the line, the newest at the bottom in view.
    ComPtr<IRawElementProviderFragment> first = Go(root.Get(), NavigateDirection_FirstChild);
    ComPtr<IRawElementProviderFragment> last = Go(root.Get(), NavigateDirection_LastChild);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(NameOf(first.Get()), Line(1));
    EXPECT_EQ(NameOf(last.Get()), Line(40));
    EXPECT_EQ(LongProperty(last.Get(), UIA_ControlTypePropertyId), uia::kListItemControlType);
    EXPECT_EQ(BoolProperty(first.Get(), UIA_IsOffscreenPropertyId), 1);
    EXPECT_EQ(BoolProperty(last.Get(), UIA_IsOffscreenPropertyId), 0);
    EXPECT_EQ(BoolProperty(last.Get(), UIA_IsKeyboardFocusablePropertyId), 0);
    // The row height is kept in the control's own units and scaled here with the host's own scale,
    // so the expected rectangle follows the display's resolution.
    const int rowPixels = rig.host.Scale().PixelsY(AmbrelBoxProbe::PictureOf(*rig.box).LineHeight());
    ASSERT_EQ(last->get_BoundingRectangle(&rect), S_OK);
    EXPECT_EQ(rect.left, display.left);
    EXPECT_EQ(rect.top + rect.height, display.bottom);
    EXPECT_EQ(rect.height, rowPixels);
    // The scroll bar lies inside the display's client area, so a row ends where the bar begins.
    EXPECT_EQ(rect.width, display.right - display.left - GetSystemMetrics(SM_CXVSCROLL));
    // A line out of view still answers S_OK and reports an empty rectangle. That differs from a
    // line that is gone, which answers kElementNotAvailable.
    ASSERT_EQ(first->get_BoundingRectangle(&rect), S_OK);
    EXPECT_EQ(rect.width, 0) << "out of view: no place";

    // Navigation: siblings in order, none beyond the ends, the parent and root the list.
    EXPECT_EQ(NameOf(Go(last.Get(), NavigateDirection_PreviousSibling).Get()), Line(39));
    EXPECT_EQ(NameOf(Go(first.Get(), NavigateDirection_NextSibling).Get()), Line(2));
    EXPECT_FALSE(Go(last.Get(), NavigateDirection_NextSibling));
    EXPECT_FALSE(Go(first.Get(), NavigateDirection_PreviousSibling));
    EXPECT_FALSE(Go(first.Get(), NavigateDirection_FirstChild));
    EXPECT_TRUE(SameObject(Go(first.Get(), NavigateDirection_Parent).Get(), root.Get()));
    ComPtr<IRawElementProviderFragmentRoot> fragmentRoot;
    ASSERT_EQ(last->get_FragmentRoot(fragmentRoot.Out()), S_OK);
    EXPECT_TRUE(SameObject(fragmentRoot.Get(), root.Get()));

    // A point on the newest row is its line; a point off the display is nothing.
    ComPtr<IRawElementProviderFragment> hit;
    // The bottom edge of the rectangle is exclusive, so the point is taken half a row above it:
    // with rows of 16 pixels that is 8 pixels up, in the middle of the newest row.
    ASSERT_EQ(fragmentRoot->ElementProviderFromPoint(display.left + 3, display.bottom - rowPixels / 2.0,
                                                     hit.Out()),
              S_OK);
    EXPECT_EQ(NameOf(hit.Get()), Line(40));
    EXPECT_EQ(RuntimeIdOf(hit.Get()), RuntimeIdOf(last.Get())) << "the same line, the same id";
    // A miss is a success with a null element, not an error.
    ASSERT_EQ(fragmentRoot->ElementProviderFromPoint(display.right + 50, display.top, hit.Out()), S_OK);
    EXPECT_FALSE(hit);

    // Scrolled back: the offscreen states follow the view.
    rig.host.VPos().SetValue(10);
    EXPECT_EQ(BoolProperty(last.Get(), UIA_IsOffscreenPropertyId), 1);
    ComPtr<IRawElementProviderFragment> tenth = first;
    for (int i = 1; i < 10; ++i) tenth = Go(tenth.Get(), NavigateDirection_NextSibling);
    EXPECT_EQ(NameOf(tenth.Get()), Line(10));
    EXPECT_EQ(BoolProperty(tenth.Get(), UIA_IsOffscreenPropertyId), 0);
    EXPECT_EQ(BoolProperty(first.Get(), UIA_IsOffscreenPropertyId), 0);
    EXPECT_EQ(BoolProperty(Go(tenth.Get(), NavigateDirection_NextSibling).Get(), UIA_IsOffscreenPropertyId), 1);
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

// A client may keep an element while lines come and go, so an element must be tied to its line and
// not to its index. The log starts full, with 3 lines at a limit of 3, so that a single push
// already shifts the indexes.
TEST(Win32Uia, RuntimeIdsStayWithTheirLinesAcrossPushesAndTrimsAndGoWithThem) {
    Com com;
    UiaRig rig(3, 3);
    ComPtr<IRawElementProviderFragment> root = rig.Root();
    ComPtr<IRawElementProviderFragment> two =
        Go(Go(root.Get(), NavigateDirection_FirstChild).Get(), NavigateDirection_NextSibling);
    ASSERT_EQ(NameOf(two.Get()), Line(2));
    const std::vector<LONG> idOfTwo = RuntimeIdOf(two.Get());
    ASSERT_EQ(idOfTwo.size(), 3u);
    // The leading part tells UI Automation to put the window's own id in front, so the remaining
    // parts need to be unique only within this list.
    EXPECT_EQ(idOfTwo[0], uia::kAppendRuntimeId);

    rig.AddLine(L"four");  // line 1 goes; line 2 is now the first child
    EXPECT_EQ(NameOf(two.Get()), Line(2)) << "a kept element follows its line";
    ComPtr<IRawElementProviderFragment> first = Go(root.Get(), NavigateDirection_FirstChild);
    EXPECT_EQ(NameOf(first.Get()), Line(2));
    EXPECT_EQ(RuntimeIdOf(first.Get()), idOfTwo);
    ComPtr<IRawElementProviderFragment> four = Go(root.Get(), NavigateDirection_LastChild);
    EXPECT_EQ(NameOf(four.Get()), L"four");
    EXPECT_EQ(NameOf(Go(two.Get(), NavigateDirection_PreviousSibling).Get()), L"(none)");
    const std::vector<LONG> idOfFour = RuntimeIdOf(four.Get());
    EXPECT_NE(idOfFour, idOfTwo);

    // A smaller limit trims line 2 (and three): its element answers that it is gone.
    int32_t one = 1;
    rig.box->SetNumLines(one);
    HRESULT hr = S_OK;
    Property(two.Get(), UIA_NamePropertyId, &hr);
    EXPECT_EQ(hr, uia::kElementNotAvailable);
    UiaRect rect{};
    EXPECT_EQ(two->get_BoundingRectangle(&rect), uia::kElementNotAvailable);
    EXPECT_EQ(RuntimeIdOf(four.Get()), idOfFour);
    EXPECT_EQ(NameOf(Go(root.Get(), NavigateDirection_FirstChild).Get()), L"four");

    // Clear takes every line; lines after it get ids never seen before.
    rig.box->Clear();
    Property(four.Get(), UIA_NamePropertyId, &hr);
    EXPECT_EQ(hr, uia::kElementNotAvailable);
    EXPECT_FALSE(Go(root.Get(), NavigateDirection_FirstChild));
    // The new line becomes child 0, the index "four" had just before the Clear. An id made from
    // the index would repeat here, and a client would take "five" for the line it already knew.
    rig.AddLine(L"five");
    ComPtr<IRawElementProviderFragment> five = Go(root.Get(), NavigateDirection_FirstChild);
    EXPECT_EQ(NameOf(five.Get()), L"five");
    const std::vector<LONG> idOfFive = RuntimeIdOf(five.Get());
    EXPECT_NE(idOfFive, idOfFour);
    EXPECT_NE(idOfFive, idOfTwo);
    Property(four.Get(), UIA_NamePropertyId, &hr);
    EXPECT_EQ(hr, uia::kElementNotAvailable) << "not the new line in its old place";
}

// The number of counted COM objects now alive. It is a global because SetObjectCounter takes plain
// function pointers, which have no object to carry state in.
int g_live = 0;
void Made() noexcept { ++g_live; }
void Gone() noexcept { --g_live; }

TEST(Win32Uia, AfterTheControlGoesEveryMethodAnswersNotAvailableAndHeldObjectsStayCounted) {
    Com com;
    // The counter is installed before the rig creates any provider and removed only after the last
    // one is released; otherwise Made and Gone would not pair up and the count would be off.
    win32::SetObjectCounter(&Made, &Gone);
    g_live = 0;
    // Declared outside the block so that these references outlive the rig, as a client's would.
    ComPtr<IRawElementProviderFragment> root, line;
    {
        UiaRig rig(5);
        root = rig.Root();
        line = Go(root.Get(), NavigateDirection_LastChild);
        ASSERT_EQ(NameOf(line.Get()), Line(5));
        // One object for the list and one for the last line. The pointers that NameOf makes on the
        // way are further references to the same element, or already released.
        EXPECT_EQ(g_live, 2);
        // Only the control is destroyed here; the host lives to the end of the block. The objects
        // must be cut off by the control's own teardown, not by that of the window.
        rig.box.reset();  // the control lets go of its list: both are cut off
    }
    EXPECT_EQ(g_live, 2) << "what a client holds lives on, counted";
    // The list and the line go through the same checks. Even questions that a live list answers
    // with S_OK and nothing, such as its parent, must now fail.
    for (IRawElementProviderFragment* e : {root.Get(), line.Get()}) {
        HRESULT hr = S_OK;
        Property(e, UIA_ControlTypePropertyId, &hr);
        EXPECT_EQ(hr, uia::kElementNotAvailable);
        ComPtr<IRawElementProviderFragment> to;
        EXPECT_EQ(e->Navigate(NavigateDirection_Parent, to.Out()), uia::kElementNotAvailable);
        EXPECT_EQ(e->Navigate(NavigateDirection_FirstChild, to.Out()), uia::kElementNotAvailable);
        SAFEARRAY* id = nullptr;
        EXPECT_EQ(e->GetRuntimeId(&id), uia::kElementNotAvailable);
        UiaRect rect{};
        EXPECT_EQ(e->get_BoundingRectangle(&rect), uia::kElementNotAvailable);
        EXPECT_EQ(e->SetFocus(), uia::kElementNotAvailable);
        ComPtr<IRawElementProviderFragmentRoot> fragmentRoot;
        EXPECT_EQ(e->get_FragmentRoot(fragmentRoot.Out()), uia::kElementNotAvailable);
        ProviderOptions options{};
        // The pointer stored in "to" belongs to another interface type than the ComPtr names. It
        // is used only to release the reference, and Release has the same vtable slot in every COM
        // interface.
        EXPECT_EQ(e->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(to.Out())), S_OK)
            << "still answers for its interfaces, so that it can be let go";
        to.Reset();
        ComPtr<IRawElementProviderSimple> simple = ComPtr<IRawElementProviderFragment>::Share(e).As<IRawElementProviderSimple>(IID_IRawElementProviderSimple);
        EXPECT_EQ(simple->get_ProviderOptions(&options), uia::kElementNotAvailable);
        ComPtr<IRawElementProviderSimple> hostProvider;
        EXPECT_EQ(simple->get_HostRawElementProvider(hostProvider.Out()), uia::kElementNotAvailable);
    }
    ComPtr<IRawElementProviderFragment> hit;
    EXPECT_EQ(root.As<IRawElementProviderFragmentRoot>(IID_IRawElementProviderFragmentRoot)
                  ->ElementProviderFromPoint(5, 5, hit.Out()),
              uia::kElementNotAvailable);
    // The pointers of the loop are gone and nothing was handed out to "hit", so these two are the
    // last references. The count must fall to 0 here, which shows that being cut off leaks no
    // object.
    line.Reset();
    root.Reset();
    EXPECT_EQ(g_live, 0);
    win32::SetObjectCounter(nullptr, nullptr);
}

// Takes the announcements in place of the system's core: what would be raised, when.
struct RecordingSink final : win32::AnnouncementSink {
    bool ClientsListening() noexcept override {
        // Counts the questions, so that a test can show that a push costs one question and no more
        // when nobody listens.
        ++asked;
        return listening;
    }
    void Announce(const std::u16string& text) noexcept override {
        said.push_back(std::wstring(text.begin(), text.end()));
        // The time of each announcement, index for index with "said", lets a test measure the
        // spacing between two of them.
        at.push_back(GetTickCount64());
    }
    bool listening = true;
    int asked = 0;
    std::vector<std::wstring> said;
    std::vector<ULONGLONG> at;
};

struct AnnouncingRig : UiaRig {
    // The sink goes in after UiaRig has added its lines, so those leave no trace in "said" or
    // "asked". The destructor takes it out again before the sink member is destroyed, so the
    // announcer is not left with a dangling pointer.
    explicit AnnouncingRig(int count) : UiaRig(count) { Automation().SetAnnouncementSink(&sink); }
    ~AnnouncingRig() { Automation().SetAnnouncementSink(nullptr); }
    // The 500 ms are up (the display's timer, delivered now).
    void Tick() { SendMessageW(Display(), WM_TIMER, win32::LineAnnouncer::kTimerId, 0); }
    bool Timing() { return Automation().Announcer().Timing(); }
    RecordingSink sink;
};

TEST(Win32Uia, ABurstAnnouncesItsFirstLineAtOnceThenTheNewestWithItsCountOncePer500Ms) {
    AnnouncingRig rig(5);
    for (int i = 6; i <= 15; ++i) rig.AddLine(Line(i));
    EXPECT_EQ(rig.sink.said, (std::vector<std::wstring>{Line(6)}));
    EXPECT_TRUE(rig.Timing());
    rig.Tick();
    EXPECT_EQ(rig.sink.said.back(), Line(15) + L" (9 new lines)");
    rig.Tick();  // nothing came meanwhile: the timer stops, nothing is said
    EXPECT_EQ(rig.sink.said.size(), 2u);
    EXPECT_FALSE(rig.Timing());
    rig.AddLine(Line(16));  // quiet for 500 ms: said at once
    EXPECT_EQ(rig.sink.said.back(), Line(16));
    rig.AddLine(Line(17));
    EXPECT_EQ(rig.sink.said.size(), 3u);
    rig.Tick();
    EXPECT_EQ(rig.sink.said.back(), Line(17)) << "one line: no count";
    EXPECT_EQ(AnnouncementTextOf(L"x", 2), L"x (2 new lines)");
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

TEST(Win32Uia, TheWindowTimerSpacesTheAnnouncementsOfABurstByHalfASecond) {
    AnnouncingRig rig(5);
    for (int i = 6; i <= 8; ++i) rig.AddLine(Line(i));
    // A deadline, so that a timer that does not fire ends in a failed assertion and not in a test
    // that hangs.
    const ULONGLONG give_up = GetTickCount64() + 5000;
    while (rig.sink.said.size() < 2 && GetTickCount64() < give_up) {
        // Sleeps until a message arrives, for 50 ms at most, instead of spinning; Pump then
        // delivers the timer message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }
    ASSERT_EQ(rig.sink.said.size(), 2u);
    EXPECT_EQ(rig.sink.said[1], Line(8) + L" (2 new lines)");
    // GetTickCount64 advances in steps of roughly 10 to 16 ms, so a true 500 ms can read as 484.
    EXPECT_GE(rig.sink.at[1] - rig.sink.at[0], 480u);  // the timer's 500 ms, to its resolution
}

TEST(Win32Uia, NothingIsAnnouncedWithNoListenerInAHeldViewForQueuedLinesOrAfterClear) {
    {  // Nobody listens: one question a push, nothing else.
        AnnouncingRig rig(5);
        rig.sink.listening = false;
        for (int i = 6; i <= 9; ++i) rig.AddLine(Line(i));
        EXPECT_TRUE(rig.sink.said.empty());
        EXPECT_EQ(rig.sink.asked, 4);
        EXPECT_FALSE(rig.Timing());
    }
    {  // Held back by the user: nothing, also for what waited; following again resumes.
        AnnouncingRig rig(30);
        rig.AddLine(L"before");
        rig.AddLine(L"waiting");
        // "before" was said at once and "waiting" is held for the tick. Moving the view back from
        // the newest line before that tick must drop it, since the user is now reading older
        // lines.
        rig.host.VPos().SetValue(20);
        rig.AddLine(L"held");
        rig.Tick();
        EXPECT_EQ(rig.sink.said, (std::vector<std::wstring>{L"before"}));
        EXPECT_FALSE(rig.Timing());
        // The timer is stopped, so a line in a following view would be said at once. Silence here
        // comes from the held view alone.
        rig.AddLine(L"still held");
        EXPECT_EQ(rig.sink.said.size(), 1u);
        rig.host.VPos().SetValue(rig.host.VPos().Max());  // back at the newest line
        EXPECT_EQ(rig.sink.said.size(), 1u) << "returning says nothing by itself";
        rig.AddLine(L"following");
        EXPECT_EQ(rig.sink.said.back(), L"following");
    }
    {  // Queued during a drag: said when shown, at the release.
        AnnouncingRig rig(5);
        rig.Mouse(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
        rig.AddLine(L"six");
        rig.AddLine(L"seven");
        // During the drag the new lines are queued and not yet shown, so even a tick has nothing
        // to say.
        rig.Tick();
        EXPECT_TRUE(rig.sink.said.empty());
        rig.Mouse(WM_LBUTTONUP, 5, 5, 0);
        ASSERT_FALSE(rig.sink.said.empty());
        rig.Tick();
        // Compares the first five characters only, so the text may or may not carry a count such
        // as " (2 new lines)".
        EXPECT_EQ(rig.sink.said.back().substr(0, 5), L"seven") << "the newest shown line last";
    }
    {  // Clear says nothing and drops what waited.
        AnnouncingRig rig(5);
        rig.AddLine(L"six");
        rig.AddLine(L"seven");
        rig.box->Clear();
        // "six" was said at once and "seven" was waiting. The tick after Clear must not announce a
        // line that no longer exists.
        rig.Tick();
        EXPECT_EQ(rig.sink.said, (std::vector<std::wstring>{L"six"}));
    }
}

// What a client thread read of the display through the core.
struct ClientView {
    HRESULT node = E_FAIL;
    LONG controlType = -1, liveSetting = -1;
    std::wstring firstName, lastName;
    LONG firstType = -1, lastType = -1;
    std::wstring afterFirst;
};

// Stands between the run time and the control's list: records the threads it is asked on.
struct ThreadWatchingList final : host::AccessibleList {
    explicit ThreadWatchingList(host::AccessibleList& to) : to(to) {}
    int32_t ChildCount() const override { return Seen(), to.ChildCount(); }
    std::u16string ChildName(int32_t c) const override { return Seen(), to.ChildName(c); }
    bool ChildInView(int32_t c, host::ScaleRect& r) override { return Seen(), to.ChildInView(c, r); }
    int32_t ChildAt(float x, float y) override { return Seen(), to.ChildAt(x, y); }
    // Each method calls this first, through the comma operator, and then passes the question on.
    // It is const, and the counters mutable, because two of the forwarded methods are const; they
    // are atomic because a wrong call would come from another thread.
    void Seen() const {
        ++calls;
        if (GetCurrentThreadId() != owner) ++elsewhere;
    }
    host::AccessibleList& to;
    // Taken at construction, so the object must be created on the thread that owns the control.
    const DWORD owner = GetCurrentThreadId();
    mutable std::atomic<int> calls{0}, elsewhere{0};
};

TEST(Win32Uia, ThroughTheSystemsCoreAClientThreadReadsTheListAndItsLinesOnTheControlsThread) {
    Com com;
    const UiaClient client;
    if (!client.Usable()) GTEST_SKIP() << "no UI Automation client functions here";
    UiaRig rig(12);
    ThreadWatchingList watched(*rig.box);
    rig.host.SetAccessibleList(&watched);
    const HWND display = rig.Display();
    ClientView seen;
    // The control's thread pumps while the client asks: the core's calls come through it.
    RunClient([&] {
        HUiaNode node = nullptr;
        seen.node = client.NodeFromHandle(display, &node);
        if (SUCCEEDED(seen.node) && node) {
            seen.controlType = client.Long(node, UIA_ControlTypePropertyId);
            seen.liveSetting = client.Long(node, UIA_LiveSettingPropertyId);
            if (HUiaNode first = client.Go(node, NavigateDirection_FirstChild)) {
                seen.firstName = client.Name(first);
                seen.firstType = client.Long(first, UIA_ControlTypePropertyId);
                if (HUiaNode next = client.Go(first, NavigateDirection_NextSibling)) {
                    seen.afterFirst = client.Name(next);
                    client.NodeRelease(next);
                }
                client.NodeRelease(first);
            }
            if (HUiaNode last = client.Go(node, NavigateDirection_LastChild)) {
                seen.lastName = client.Name(last);
                seen.lastType = client.Long(last, UIA_ControlTypePropertyId);
                client.NodeRelease(last);
            }
            client.NodeRelease(node);
        }
    });
    ASSERT_EQ(seen.node, S_OK);
    EXPECT_EQ(seen.controlType, uia::kListControlType);
    EXPECT_EQ(seen.liveSetting, uia::kLiveSettingPolite);
    EXPECT_EQ(seen.firstName, Line(1));
    EXPECT_EQ(seen.firstType, uia::kListItemControlType);
    EXPECT_EQ(seen.afterFirst, Line(2));
    EXPECT_EQ(seen.lastName, Line(12));
    EXPECT_EQ(seen.lastType, uia::kListItemControlType);
    // Without this check, a run in which the list was not asked at all would pass the next one
    // too.
    EXPECT_GT(watched.calls, 0);
    EXPECT_EQ(watched.elsewhere, 0) << "the control is only touched from its own thread";
    // "watched" is destroyed before the rig, so the host gets the control's own list back first
    // and keeps no pointer to a dead object.
    rig.host.SetAccessibleList(rig.box.get());
}

TEST(Win32Uia, SwitchedOffTheDisplayAnswersActiveAccessibilityAlone) {
    Com com;
    UiaRig rig(3);
    rig.Automation().SetEnabled(false);
    EXPECT_EQ(rig.Automation().Provider(), nullptr);
    // A zero answer to UI Automation's root object id tells the core that the window has no
    // provider of its own.
    EXPECT_EQ(SendMessageW(rig.Display(), WM_GETOBJECT, 0, static_cast<LPARAM>(uia::kRootObjectId)), 0);
    ComPtr<IAccessible> acc;
    // Asks for the client object, which travels by the same WM_GETOBJECT message with another id.
    // Switching one interface off must leave this one working.
    ASSERT_EQ(AccessibleObjectFromWindow(rig.Display(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(acc.Out())),
              S_OK);
    LONG count = 0;
    EXPECT_EQ(acc->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    rig.AddLine(L"four");  // nothing to announce to, nothing raised
    EXPECT_FALSE(rig.Automation().Announcer().Timing());
    rig.Automation().SetEnabled(true);
    EXPECT_NE(rig.Automation().Provider(), nullptr);
}

}  // namespace
}  // namespace ambrel::test
