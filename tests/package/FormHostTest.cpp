// The control driven as strict form hosts drive it: the activation states and their
// verbs, hide and show cycles with the window's visibility and pixels, UI activation,
// the focus, and the whole life of a control on a form, by the long path and by quick
// activation. The container logs every call the control makes on it; each step is
// compared with the calls the OLE documentation orders for it.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/package/PackageTestSupport.h"
#include "support/win32/WindowRect.h"
#include "StrictContainer.h"
#include "TestContainer.h"
#include "package/Identities.h"
#include "package/Members.h"

namespace ambrel::package::test {
namespace {

using Calls = std::vector<std::string>;

// The log compares whole vectors with ==, so a missing, extra or reordered call fails the step.
// The Ex name is part of what is expected: with this container the control must notify through the
// extended in-place site interface.
const Calls kActivate = {"site.CanInPlaceActivate", "site.OnInPlaceActivateEx(0)",
                         "site.GetWindow", "site.GetWindowContext"};
// The site hears first, then the frame, then the document window. A null border space tells each
// of them that the control wants no room for tools of its own.
const Calls kUIActivate = {"site.OnUIActivate", "frame.SetActiveObject(control)",
                           "document.SetActiveObject(control)", "frame.SetBorderSpace(null)",
                           "document.SetBorderSpace(null)"};
// Undone from the inside out: the document lets go of the active object before the frame does, and
// the site is told last, when neither of them points at the control any more.
const Calls kUIDeactivate = {"document.SetActiveObject(null)", "frame.SetActiveObject(null)",
                             "site.OnUIDeactivate(0)"};
const Calls kDeactivate = {"site.OnInPlaceDeactivateEx(0)"};

// The left list is taken by value, so the shared constants stay as they are and sums can be
// chained. For example kUIDeactivate + kDeactivate is 3 + 1 = 4 entries, in that order.
Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Worked out once, before the tests run, so all pixel counts of the form compare with the same
// colour.
const uint32_t kWindowColour = ambrel::test::PixelColour(0x80000005);  // the form's background

// The order of the members matters. The host is built from the window's handle, so the window
// comes first. Destruction runs the other way: the interface pointers go before the host and the
// window, and the COM apartment goes last, after everything that needs it.
struct FormHost : ::testing::Test {
    ComApartment com;
    ambrel::test::FormWindow window{700, 300};
    StrictContainer host{window.Get()};
    ComPtr<IAmbrelBox> box;
    ComPtr<IOleObject> ole;

    // Runs after a failed ASSERT too, so a control left half way through a test is still closed
    // and unsited here. A test that released the control itself leaves ole null, and then just the
    // reference count is checked. The count is read while the host is still alive.
    void TearDown() override {
        if (ole) {
            ole->Close(OLECLOSE_NOSAVE);
            ole->SetClientSite(nullptr);
        }
        ole.Reset();
        box.Reset();
        EXPECT_EQ(host.ReferencesHeld(), 0) << "the control keeps a reference on the container";
    }

    // Passes the host's own site and the form window with every verb, so a control that was
    // deactivated comes back in the same place on the same form.
    HRESULT Verb(LONG verb) {
        RECT pos = host.position;
        return ole->DoVerb(verb, nullptr, host.Site(), 0, window.Get(), &pos);
    }
    // Created, sited, activated in place and showing a line; the log emptied.
    void Activate() {
        // A fresh control for each call. The function returns void because gtest's ASSERT macros
        // leave it with a plain return.
        box = CreateControl<IAmbrelBox>(kIidAmbrelBox);
        ASSERT_TRUE(box);
        ole = box.As<IOleObject>(IID_IOleObject);
        // The site goes in before the verb, since activation makes its calls on the site. The
        // control also asks for this order with OLEMISC_SETCLIENTSITEFIRST, which the life-cycle
        // test checks.
        ASSERT_EQ(ole->SetClientSite(host.Site()), S_OK);
        ASSERT_EQ(Verb(OLEIVERB_INPLACEACTIVATE), S_OK);
        AddLine(L"a line the form shows");
        // Lets posted work and painting finish before the log is emptied, so that nothing left
        // over from the activation turns up in a test's first Take().
        PumpMessages();
        host.Take();
    }
    void AddLine(const wchar_t* text) {
        // The method takes the address of a BSTR, so b is a second copy of the pointer, and line
        // must outlive the call.
        Bstr line(text);
        BSTR b = line.Get();
        ASSERT_EQ(box->AddLine(&b), S_OK);
    }
    HWND Control() const {
        // Stays null when GetWindow fails, so callers see a null handle and not a stale one.
        HWND w = nullptr;
        box.As<IOleWindow>(IID_IOleWindow)->GetWindow(&w);
        return w;
    }
    // Pixels of the form where the control stands that are not the form's background.
    int ControlPixelsOnTheForm() const {
        // Reads the form's picture and not the control's, so it tells both whether the control is
        // seen on the form and, after a hide, whether the form has repainted the place it covered.
        return Screen(window.Get()).CountNot(kWindowColour, host.position);
    }
};

// The state the control is brought to before the hide under test. Hidden is here to show that a
// second hide changes nothing and notifies nobody.
enum class State { InPlaceActive, UIActive, Hidden, Deactivated };

// Runs every starting state against every showing verb, 4 x 4 = 16 controls. Each run reaches its
// state, hides, shows, hides again and closes. The expected calls are put together from the
// constants above according to the state the run started in and what the verb does.
TEST_F(FormHost, HideKeepsTheControlInPlaceActiveAndEveryShowingVerbBringsItBack) {
    const struct {
        LONG verb;
        const char* name;
        // True for the verbs that must also UI activate. The primary verb is one of them, so a
        // container's default action gives the control the user interface as well.
        bool uiActivates;
    } kShowing[] = {{OLEIVERB_SHOW, "SHOW", false},
                    {OLEIVERB_INPLACEACTIVATE, "INPLACEACTIVATE", false},
                    {OLEIVERB_UIACTIVATE, "UIACTIVATE", true},
                    {OLEIVERB_PRIMARY, "PRIMARY", true}};
    const struct {
        State state;
        const char* name;
    } kStates[] = {{State::InPlaceActive, "in place active"},
                   {State::UIActive, "UI active"},
                   {State::Hidden, "hidden"},
                   {State::Deactivated, "deactivated"}};
    for (const auto& from : kStates) {
        for (const auto& showing : kShowing) {
            SCOPED_TRACE(std::string("from ") + from.name + ", then " + showing.name);
            Activate();
            // Both handles are taken once and used to the end of the run. The checks after the
            // showing verb therefore ask for the same windows to come back, even after an in-place
            // deactivation; a newly made window would fail them.
            const HWND control = Control();
            const HWND display = DisplayWindowOf(control);
            const ambrel::test::Pixels shown = Screen(display);
            // Makes sure that the reference picture has text in it. Without this, two blank
            // pictures would pass the comparison after the control is shown again.
            ASSERT_GT(shown.CountNot(ambrel::test::PixelColour(0x8000000F), TextArea(display)), 20);
            // The zero expected after hiding means something just because the form showed the
            // control beforehand.
            ASSERT_GT(ControlPixelsOnTheForm(), 1000) << "the form shows the control over it";

            // Stays empty unless the control starts UI active. A hidden control cannot keep the
            // user interface, so only from that state must hiding give it back, and it must do so
            // without leaving the in-place state.
            Calls hiding;
            if (from.state == State::UIActive) {
                ASSERT_EQ(Verb(OLEIVERB_UIACTIVATE), S_OK);
                EXPECT_EQ(host.Take(), kUIActivate);
                hiding = kUIDeactivate;
            } else if (from.state == State::Hidden) {
                ASSERT_EQ(Verb(OLEIVERB_HIDE), S_OK);
            } else if (from.state == State::Deactivated) {
                ASSERT_EQ(box.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->InPlaceDeactivate(), S_OK);
                EXPECT_EQ(host.Take(), kDeactivate);
            }
            // The hidden start has not read its log yet, so it is emptied here; for the other
            // states there is nothing left to drop.
            host.Take();
            // From the hidden state this is a second hide. From the deactivated state it must
            // succeed without activating the control, which the empty call list proves.
            ASSERT_EQ(Verb(OLEIVERB_HIDE), S_OK);
            EXPECT_EQ(host.Take(), hiding);
            EXPECT_FALSE(IsWindowVisible(control));
            EXPECT_EQ(ControlPixelsOnTheForm(), 0) << "the form shows where the control was";
            if (from.state != State::Deactivated) {
                // Still in place active: the container keeps talking to its window.
                HWND w = nullptr;
                EXPECT_EQ(box.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&w), S_OK);
                EXPECT_EQ(GetParent(w), window.Get());
            }

            ASSERT_EQ(Verb(showing.verb), S_OK);
            Calls showingCalls;
            // Activation comes before UI activation. A deactivated control given PRIMARY must log
            // 4 + 5 = 9 calls, while a hidden one given SHOW logs none, because it never stopped
            // being in place active.
            if (from.state == State::Deactivated) showingCalls = kActivate;
            if (showing.uiActivates) showingCalls = showingCalls + kUIActivate;
            EXPECT_EQ(host.Take(), showingCalls);
            EXPECT_TRUE(IsWindowVisible(control));
            EXPECT_EQ(GetParent(control), window.Get());
            EXPECT_EQ(Screen(display), shown) << "the same picture as before it was hidden";
            EXPECT_GT(ControlPixelsOnTheForm(), 1000);
            // The hide took away any UI activation the run started with, so the answer depends on
            // the verb alone: SHOW after a hide from UI active must not bring it back.
            EXPECT_EQ(host.activeObject != nullptr, showing.uiActivates);

            // And hidden once more from there, then closed: each notification once.
            ASSERT_EQ(Verb(OLEIVERB_HIDE), S_OK);
            EXPECT_EQ(host.Take(), showing.uiActivates ? kUIDeactivate : Calls{});
            EXPECT_FALSE(IsWindowVisible(control));
            // The hide has already undone the UI activation, so the close has the in-place state
            // left to undo and must not repeat the UI calls.
            ASSERT_EQ(ole->Close(OLECLOSE_NOSAVE), S_OK);
            EXPECT_EQ(host.Take(), kDeactivate);
            // Released here and not in TearDown, because the next turn of the loop makes another
            // control on the same host and the count must be back at zero before it does.
            ole->SetClientSite(nullptr);
            ole.Reset();
            box.Reset();
            EXPECT_EQ(host.ReferencesHeld(), 0);
        }
    }
}

TEST_F(FormHost, VerbsTheControlDoesNotHaveAreRefusedAndUIDeactivateUndoesUIActivate) {
    Activate();
    EXPECT_EQ(Verb(OLEIVERB_OPEN), E_NOTIMPL);
    EXPECT_EQ(Verb(OLEIVERB_PROPERTIES), E_NOTIMPL);
    // Negative numbers are the range OLE defines, so a number there that the control does not know
    // is an error with no effect.
    EXPECT_EQ(Verb(-99), E_NOTIMPL);
    EXPECT_EQ(host.Take(), Calls{});
    // A verb of the object's own range that it does not know acts as the primary verb.
    EXPECT_EQ(Verb(7), OLEOBJ_S_INVALIDVERB);
    // OLEOBJ_S_INVALIDVERB is a success code: the verb was carried out as the primary one, so the
    // full UI activation is logged.
    EXPECT_EQ(host.Take(), kUIActivate);
    EXPECT_EQ(Verb(OLEIVERB_UIACTIVATE), S_OK);
    EXPECT_EQ(host.Take(), Calls{}) << "already UI active";
    ComPtr<IOleInPlaceObject> inPlace = box.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    ASSERT_EQ(inPlace->UIDeactivate(), S_OK);
    EXPECT_EQ(host.Take(), kUIDeactivate);
    EXPECT_EQ(host.activeObject, nullptr);
    EXPECT_TRUE(IsWindowVisible(Control())) << "UI deactivation leaves it in place and shown";
    // With nothing left to undo the call still succeeds, and the container must hear nothing.
    ASSERT_EQ(inPlace->UIDeactivate(), S_OK);
    EXPECT_EQ(host.Take(), Calls{});
    // Deactivating from UI active undoes both, in order.
    ASSERT_EQ(Verb(OLEIVERB_UIACTIVATE), S_OK);
    host.Take();
    ASSERT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    EXPECT_EQ(host.Take(), kUIDeactivate + kDeactivate);
    // Holds whether Control() still finds a window or gets null, since IsWindowVisible is false
    // for both.
    EXPECT_FALSE(IsWindowVisible(Control()));
}

// Reads the whole list, checks its flags and order, moves two enumerators independently, runs each
// listed verb, and last uses the enumerators to check that they keep the module loaded.
TEST_F(FormHost, EnumVerbsListsTheVerbsTheControlCarriesOutAndEachOneWorks) {
    Activate();
    ComPtr<IEnumOLEVERB> verbs;
    ASSERT_EQ(ole->EnumVerbs(verbs.Out()), S_OK);
    ASSERT_TRUE(verbs);
    OLEVERB got[8] = {};
    ULONG fetched = 0;
    // Asks for more than there are. Five verbs fill five of the eight slots, so the answer is
    // S_FALSE, and fetched, not the size of the array, bounds the loop.
    ASSERT_EQ(verbs->Next(8, got, &fetched), S_FALSE);
    std::vector<LONG> ids;
    for (ULONG i = 0; i < fetched; ++i) {
        ids.push_back(got[i].lVerb);
        // Asserted before wcslen, which would read through a null pointer.
        ASSERT_TRUE(got[i].lpszVerbName);
        EXPECT_GT(wcslen(got[i].lpszVerbName), 0u);
        EXPECT_TRUE(got[i].grfAttribs & OLEVERBATTRIB_NEVERDIRTIES);
        EXPECT_EQ((got[i].grfAttribs & OLEVERBATTRIB_ONCONTAINERMENU) != 0,
                  got[i].lVerb == OLEIVERB_PRIMARY);
        // The names are allocated for the caller with the COM task allocator, so whoever called
        // Next frees them, here and after the clone's Next.
        CoTaskMemFree(got[i].lpszVerbName);
    }
    EXPECT_EQ(ids, (std::vector<LONG>{OLEIVERB_PRIMARY, OLEIVERB_SHOW, OLEIVERB_INPLACEACTIVATE,
                                      OLEIVERB_UIACTIVATE, OLEIVERB_HIDE}));
    // COM lets the count be null when a single element is asked for.
    EXPECT_EQ(verbs->Next(1, got, nullptr), S_FALSE) << "at the end";
    // Skip, Reset and Clone keep their own positions.
    ASSERT_EQ(verbs->Reset(), S_OK);
    // Leaves the position at index 3, past PRIMARY, SHOW and INPLACEACTIVATE. The clone starts
    // there, so its first verb is UIACTIVATE.
    ASSERT_EQ(verbs->Skip(3), S_OK);
    ComPtr<IEnumOLEVERB> clone;
    ASSERT_EQ(verbs->Clone(clone.Out()), S_OK);
    ASSERT_EQ(clone->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].lVerb, OLEIVERB_UIACTIVATE);
    CoTaskMemFree(got[0].lpszVerbName);
    // Two verbs remain after index 3, so five cannot be skipped in full and the answer is S_FALSE.
    EXPECT_EQ(verbs->Skip(5), S_FALSE);
    // Every verb listed is carried out.
    for (LONG id : ids) EXPECT_EQ(Verb(id), S_OK) << id;
    ole->Close(OLECLOSE_NOSAVE);
    ole->SetClientSite(nullptr);
    ole.Reset();
    box.Reset();
    // The control is gone by now, so it is the two enumerators that hold the module. Both must be
    // released before it may be unloaded.
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE) << "the enumerators are objects of the module";
    verbs.Reset();
    clone.Reset();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
}

TEST_F(FormHost, TakingTheFocusUIActivatesTheControlAndTheSiteHearsOfItComingAndGoing) {
    Activate();
    // Gives the scroll bar a range long enough for the page back of 10 that is checked further
    // down.
    for (int i = 0; i < 30; ++i) AddLine(L"one more line of the log");
    const HWND control = Control();
    const HWND display = DisplayWindowOf(control);
    const HWND bar = FindWindowExW(control, nullptr, L"SCROLLBAR", nullptr);
    // A second tab stop on the form, so that Tab and Shift+Tab have somewhere to go when they
    // leave the control.
    const HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 400, 10,
                                      100, 20, window.Get(), nullptr, nullptr, nullptr);
    // The dialog keys walk the child windows in Z order, so the place in it decides the tab order.
    SetWindowPos(edit, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // first
    SetFocus(edit);  // the form is active from here on
    host.ForwardFocusTo(control);
    DialogLoop(window.Get());
    host.Take();
    // Six entries, with the focus last: the control has to be UI active by the time the site hears
    // OnFocus(1).
    const Calls kFocus = kUIActivate + Calls{"controlsite.OnFocus(1)"};

    // The form gives its site window's focus to the control, which takes it on its
    // display and becomes UI active first.
    SetFocus(window.Get());
    EXPECT_EQ(GetFocus(), display);
    EXPECT_EQ(host.Take(), kFocus);
    // The focus is sent to the control's outer window and then to its display. Moves between its
    // own windows must not be reported as the focus going and coming back.
    SetFocus(control);
    SetFocus(display);
    EXPECT_EQ(host.Take(), Calls{}) << "the focus stayed inside the control";

    // Tab leaves it: the site hears of the focus going, and UI deactivation is the
    // container's call.
    PressKey(window.Get(), VK_TAB);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(host.Take(), Calls{"controlsite.OnFocus(0)"});
    EXPECT_NE(host.activeObject, nullptr) << "still the frame's active object";
    // Brings the control back to merely in place active, so the next Tab into it must log the
    // whole of kFocus. After the Shift+Tab below this is left out, and there the return logs
    // OnFocus(1) alone.
    ASSERT_EQ(box.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->UIDeactivate(), S_OK);
    EXPECT_EQ(host.Take(), kUIDeactivate);

    // Tab comes back to it, Shift+Tab leaves it the other way.
    PressKey(window.Get(), VK_TAB);
    EXPECT_EQ(GetFocus(), display);
    EXPECT_EQ(host.Take(), kFocus);
    PressKey(window.Get(), VK_TAB, true);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(host.Take(), Calls{"controlsite.OnFocus(0)"});
    PressKey(window.Get(), VK_TAB, true);
    EXPECT_EQ(GetFocus(), display);
    EXPECT_EQ(host.Take(), Calls{"controlsite.OnFocus(1)"}) << "still UI active: only the focus";

    // While it is UI active the container routes keys through its TranslateAccelerator:
    // the control's own keys for its display are taken there, everything else is not.
    ComPtr<IOleInPlaceActiveObject> active =
        box.As<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
    const int bottom = GetScrollPos(bar, SB_CTL);
    // Built by hand and given straight to TranslateAccelerator, as a container does before it
    // dispatches a key; it never passes through the queue.
    MSG key = {display, WM_KEYDOWN, VK_PRIOR, 1, 0, {0, 0}};
    EXPECT_EQ(active->TranslateAccelerator(&key), S_OK);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), bottom - 10) << "a page back";
    // Each message differs from the accepted one in one respect: Tab, which the container needs
    // for moving the focus; a letter; the release of the same key; and the same key meant for
    // another window. S_FALSE leaves them to the container.
    for (const MSG& other : {MSG{display, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}},
                             MSG{display, WM_KEYDOWN, 'A', 1, 0, {0, 0}},
                             MSG{display, WM_KEYUP, VK_PRIOR, 1, 0, {0, 0}},
                             MSG{edit, WM_KEYDOWN, VK_PRIOR, 1, 0, {0, 0}}}) {
        // The method takes a pointer to a MSG that is not const, so each entry is copied first.
        MSG m = other;
        EXPECT_EQ(active->TranslateAccelerator(&m), S_FALSE) << m.wParam;
    }
    EXPECT_EQ(active->TranslateAccelerator(nullptr), E_INVALIDARG);
    // The refused keys must not have scrolled either, so the position is still the one after the
    // single page back.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), bottom - 10);
    EXPECT_EQ(host.Take(), Calls{});

    // A click on the display takes the focus as well, and its drag still runs.
    SetFocus(edit);
    // With the focus on the edit and the UI activation undone, the click has to produce the
    // complete sequence again and not just the focus call.
    box.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->UIDeactivate();
    host.Take();
    RECT r{};
    GetClientRect(display, &r);
    // Four pixels above the bottom edge, so the press falls low in the display. The button stays
    // down while LockDisplay is read, since the property is what shows that a drag is running.
    SendMessageW(display, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, r.bottom - 4));
    VARIANT_BOOL dragging = VARIANT_FALSE;
    box->get_LockDisplay(&dragging);
    EXPECT_EQ(dragging, VARIANT_TRUE) << "the press started its drag";
    SendMessageW(display, WM_LBUTTONUP, 0, MAKELPARAM(40, r.bottom - 4));
    PumpMessages();
    EXPECT_EQ(GetFocus(), display);
    EXPECT_EQ(host.Take(), kFocus);
    DestroyWindow(edit);
}

// Called on each tick until the dialog exists; a tick that comes too early leaves the timer
// running for another try. The close is posted, not sent, so this callback returns before the
// dialog acts on it.
void CALLBACK CloseTheAboutDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    if (HWND about = FindWindowW(L"AmbrelBoxForm", nullptr)) {
        KillTimer(nullptr, timer);
        PostMessageW(about, WM_CLOSE, 0, 0);
    }
}

TEST_F(FormHost, WhileTheAboutDialogIsUpTheFramesModelessWindowsAreDisabled) {
    Activate();
    const HWND display = DisplayWindowOf(Control());
    // The timer belongs to the thread and not to a window, so the dialog's own message loop
    // dispatches it while the SendMessageW below is still waiting.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseTheAboutDialog);
    SendMessageW(display, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));  // shows it modally
    // Stops the timer in case no dialog ever came up; after a normal run it is already gone.
    KillTimer(nullptr, timer);
    SendMessageW(display, WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    // Disabled before the dialog and enabled after it, once each.
    EXPECT_EQ(host.Take(), (Calls{"frame.EnableModeless(0)", "frame.EnableModeless(1)"}));
    EXPECT_EQ(FindWindowW(L"AmbrelBoxForm", nullptr), nullptr);
}

// What a form host does with a control from its creation to its release, by the long
// path and by quick activation: a new control closed without saving, and one loaded
// from the first one's saved form closed saving.
TEST(FormHostSequence, TheLifeOfAControlOnAFormCallsTheSiteInTheDocumentedOrder) {
    ComApartment com;
    TestPropertyBag saved;  // the form as the first control saved it
    for (const bool quick : {false, true}) {
        for (const bool saving : {false, true}) {
            SCOPED_TRACE(std::string(quick ? "quick activation" : "the long path") +
                         (saving ? ", loaded, closed saving" : ", new, closed without saving"));
            ambrel::test::FormWindow window{700, 300};
            StrictContainer host{window.Get()};
            {
                ComPtr<IOleObject> ole = CreateControl<IOleObject>(IID_IOleObject);
                ASSERT_TRUE(ole);
                DWORD misc = 0;
                ASSERT_EQ(ole->GetMiscStatus(DVASPECT_CONTENT, &misc), S_OK);
                EXPECT_EQ(misc, 0x20191u);
                ASSERT_TRUE(misc & OLEMISC_SETCLIENTSITEFIRST);
                ComPtr<IViewObject2> view = ole.As<IViewObject2>(IID_IViewObject2);
                ComPtr<IAmbrelBox> box = ole.As<IAmbrelBox>(kIidAmbrelBox);
                const SIZEL extent = {6000, 4000};
                auto InitNewOrLoad = [&] {
                    ComPtr<IPersistPropertyBag> bag = ole.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
                    return saving ? bag->Load(&saved, nullptr) : bag->InitNew();
                };
                if (quick) {
                    ComPtr<IQuickActivate> qa = ole.As<IQuickActivate>(IID_IQuickActivate);
                    ASSERT_TRUE(qa);
                    QACONTAINER container{};
                    container.cbSize = sizeof container;
                    container.pClientSite = host.Site();
                    // The field is typed for the extended sink; the view uses only the
                    // plain one's methods.
                    container.pAdviseSink = reinterpret_cast<IAdviseSinkEx*>(host.AdviseSink());
                    container.pPropertyNotifySink = host.NotifySink();
                    container.pUnkEventSink = host.EventSink();
                    container.dwAmbientFlags = QACONTAINER_USERMODE;
                    container.colorFore = host.foreColor;
                    container.colorBack = host.backColor;
                    QACONTROL control{};
                    control.cbSize = sizeof control;
                    EXPECT_EQ(qa->QuickActivate(nullptr, &control), E_POINTER);
                    EXPECT_EQ(qa->QuickActivate(&container, nullptr), E_POINTER);
                    container.cbSize = 8;  // too short to carry the sinks
                    EXPECT_EQ(qa->QuickActivate(&container, &control), E_INVALIDARG);
                    container.cbSize = sizeof container;
                    EXPECT_EQ(host.ReferencesHeld(), 0) << "a refused call takes nothing";
                    ASSERT_EQ(qa->QuickActivate(&container, &control), S_OK);
                    EXPECT_EQ(control.dwMiscStatus, misc);
                    EXPECT_EQ(control.dwViewStatus, static_cast<DWORD>(VIEWSTATUS_OPAQUE));
                    EXPECT_NE(control.dwEventCookie, 0u);
                    EXPECT_NE(control.dwPropNotifyCookie, 0u);
                    ComPtr<IOleClientSite> got;
                    ASSERT_EQ(ole->GetClientSite(got.Out()), S_OK);
                    EXPECT_EQ(got.Get(), host.Site());
                    ASSERT_EQ(InitNewOrLoad(), S_OK);
                    SIZEL set = extent;
                    ASSERT_EQ(qa->SetContentExtent(&set), S_OK);
                    SIZEL content{}, object{};
                    ASSERT_EQ(qa->GetContentExtent(&content), S_OK);
                    ASSERT_EQ(ole->GetExtent(DVASPECT_CONTENT, &object), S_OK);
                    EXPECT_EQ(content.cx, extent.cx);
                    EXPECT_EQ(content.cy, extent.cy);
                    EXPECT_EQ(object.cx, extent.cx);
                    EXPECT_EQ(object.cy, extent.cy);
                    set = {5000, 3000};
                    ASSERT_EQ(ole->SetExtent(DVASPECT_CONTENT, &set), S_OK);
                    ASSERT_EQ(qa->GetContentExtent(&content), S_OK);
                    EXPECT_EQ(content.cx, 5000);
                } else {
                    ASSERT_EQ(ole->SetClientSite(host.Site()), S_OK);
                    ASSERT_EQ(InitNewOrLoad(), S_OK);
                    SIZEL set = extent;
                    ASSERT_EQ(ole->SetExtent(DVASPECT_CONTENT, &set), S_OK);
                    ASSERT_EQ(view->SetAdvise(DVASPECT_CONTENT, 0, host.AdviseSink()), S_OK);
                    ComPtr<IConnectionPointContainer> cpc =
                        ole.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
                    for (const IID* iid : {&kDiidAmbrelBoxEvents, &IID_IPropertyNotifySink}) {
                        ComPtr<IConnectionPoint> point;
                        ASSERT_EQ(cpc->FindConnectionPoint(*iid, point.Out()), S_OK);
                        DWORD cookie = 0;
                        ASSERT_EQ(point->Advise(*iid == IID_IPropertyNotifySink
                                                    ? static_cast<IUnknown*>(host.NotifySink())
                                                    : host.EventSink(),
                                                &cookie),
                                  S_OK);
                    }
                }
                DWORD adviseCookie = 0;
                ASSERT_EQ(ole->Advise(host.AdviseSink(), &adviseCookie), S_OK);
                EXPECT_EQ(host.Take(), Calls{}) << "nothing is asked of the site before activation";

                RECT pos = host.position;
                ASSERT_EQ(ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, host.Site(), 0,
                                      window.Get(), &pos),
                          S_OK);
                EXPECT_EQ(host.Take(), kActivate);
                if (quick) {
                    EXPECT_EQ(host.ambientReads, 0) << "the quick path carried UserMode";
                } else {
                    EXPECT_GT(host.ambientReads, 0);
                }
                HWND control = nullptr;
                ASSERT_EQ(ole.As<IOleWindow>(IID_IOleWindow)->GetWindow(&control), S_OK);
                EXPECT_TRUE(IsWindowVisible(control));

                // Visible = False, then True.
                ASSERT_EQ(ole->DoVerb(OLEIVERB_HIDE, nullptr, host.Site(), 0, window.Get(), &pos), S_OK);
                EXPECT_FALSE(IsWindowVisible(control));
                ASSERT_EQ(ole->DoVerb(OLEIVERB_SHOW, nullptr, host.Site(), 0, window.Get(), &pos), S_OK);
                EXPECT_TRUE(IsWindowVisible(control));
                EXPECT_EQ(host.Take(), Calls{});

                // The user tabs into it and out again.
                ASSERT_EQ(ole->DoVerb(OLEIVERB_UIACTIVATE, nullptr, host.Site(), 0, window.Get(), &pos),
                          S_OK);
                EXPECT_EQ(host.Take(), kUIActivate);
                ASSERT_EQ(ole.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->UIDeactivate(), S_OK);
                EXPECT_EQ(host.Take(), kUIDeactivate);

                // The form is resized.
                const RECT moved = {30, 20, 330, 240};
                ASSERT_EQ(ole.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->SetObjectRects(&moved, &moved),
                          S_OK);
                const RECT placed = ambrel::test::WindowRectIn(control, window.Get());
                EXPECT_EQ(placed.left, 30);
                EXPECT_EQ(placed.bottom, 240);
                EXPECT_EQ(host.Take(), Calls{});

                // Events and notifications reach the sinks the container gave.
                LONG lines = 0;
                ASSERT_EQ(box->get_NumLines(&lines), S_OK);
                if (saving) {
                    EXPECT_EQ(lines, 40) << "loaded from the saved form";
                }
                LONG n = saving ? 60 : 40;
                ASSERT_EQ(box->put_NumLines(&n), S_OK);
                EXPECT_EQ(host.Take(), Calls{"notify.OnChanged(68030001)"});
                Bstr line(L"select me");
                BSTR b = line.Get();
                ASSERT_EQ(box->AddLine(&b), S_OK);
                PumpMessages();
                const HWND display = DisplayWindowOf(control);
                RECT r{};
                GetClientRect(display, &r);
                SendMessageW(display, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, r.bottom - 4));
                SendMessageW(display, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right - 1, r.bottom - 4));
                SendMessageW(display, WM_LBUTTONUP, 0, MAKELPARAM(r.right - 1, r.bottom - 4));
                PumpMessages();
                // The press took the focus: UI active again before the site hears of it.
                EXPECT_EQ(host.Take(), (kUIActivate + Calls{"controlsite.OnFocus(1)", "events.StringSelected"}));
                EXPECT_EQ(host.selected, std::vector<std::wstring>{L"select me"});

                // The form is saved, changed once more, and closed.
                TestPropertyBag bag;
                ASSERT_EQ(ole.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(&bag, TRUE, TRUE),
                          S_OK);
                EXPECT_EQ(ole.As<IPersistStreamInit>(IID_IPersistStreamInit)->IsDirty(), S_FALSE);
                EXPECT_FALSE(bag.values.empty());
                if (!quick && !saving) {
                    ASSERT_EQ(ole.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(&saved, TRUE, TRUE),
                              S_OK);
                }
                LONG margin = 3;
                ASSERT_EQ(box->put_MaxMargin(&margin), S_OK);
                EXPECT_EQ(host.Take(), Calls{"notify.OnChanged(68030000)"});
                ASSERT_EQ(ole->Close(saving ? OLECLOSE_SAVEIFDIRTY : OLECLOSE_NOSAVE), S_OK);
                EXPECT_EQ(host.Take(), (saving ? Calls{"site.SaveObject"} : Calls{}) + kUIDeactivate +
                                           kDeactivate + Calls{"advise.OnClose"});
                EXPECT_FALSE(IsWindowVisible(control));
                ASSERT_EQ(ole->Unadvise(adviseCookie), S_OK);
                ASSERT_EQ(view->SetAdvise(DVASPECT_CONTENT, 0, nullptr), S_OK);
                ASSERT_EQ(ole->SetClientSite(nullptr), S_OK);
                EXPECT_EQ(host.Take(), Calls{});
            }
            // The control went with the last reference, and gave back every one it held
            // (the event sinks with it).
            EXPECT_EQ(host.ReferencesHeld(), 0);
            EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
        }
    }
}

}  // namespace
}  // namespace ambrel::package::test
