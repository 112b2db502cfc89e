// A form host that closes its form from inside a call the control made on it: it
// destroys the container window and releases every reference it holds, then returns.
// The control must finish the call it was in without touching freed memory, and then go
// with everything it made: no window of it left, every reference to the site given
// back, the module unloadable.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <functional>
#include <cwchar>
#include <string>

#include "SiteStubs.h"
#include "host/win32/com/ComObject.h"
#include "support/package/PackageTestSupport.h"
#include "TestContainer.h"
#include "package/Identities.h"
#include "package/Members.h"

namespace ambrel::package::test {
namespace {

// Closes a host's form from inside one chosen callback at a time and checks what is left
// afterwards. For each case a ClosingSite creates the control, sites it, advises both connection
// points and activates it; the case then makes a call that should bring the chosen callback. The
// site's overrides report to At, which runs LetGo when the callback matches letGoIn. letGoIn is
// set after Start and prepare, so that a callback raised during set-up cannot close the form
// early. The test keeps one reference to the site throughout, so it can still read the counts once
// the control is gone.
enum class Callout {
    None,
    StringSelected,
    OnChanged,
    AmbientRead,
    OnInPlaceActivate,
    OnUIActivate,
    OnUIDeactivate,
    OnInPlaceDeactivate,
    OnFocus,
    EnableModeless,  // the frame told of the About dialog
    AboutLoop,  // a message the About dialog's modal loop dispatches to the host
};

// A site counted by references, as a form host's is. It owns its container window and
// holds the control; LetGo is what its "close the form" does.
class ClosingSite final : public QuietClientSite,
                          public IOleInPlaceSite,
                          public IOleControlSite,
                          public NoTypeInfo<>,
                          public IPropertyNotifySink {
public:
    // The form is 420 by 260, which leaves room for the control's rectangle in position, whose far
    // corner is at (310, 210).
    ClosingSite() {
        window_ = CreateWindowExW(0, L"STATIC", L"form", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                  0, 0, 420, 260, nullptr, nullptr, nullptr, nullptr);
    }
    // Runs from Release at count zero. After LetGo the window is already gone, so the check
    // matters for a site deleted with its form still open.
    ~ClosingSite() {
        if (IsWindow(window_)) DestroyWindow(window_);
    }

    // Sites, advises both connection points and activates the control in place.
    bool Start() {
        // From here the control is held by box while it is handed references to the site. That
        // cycle lasts until LetGo resets box.
        box = CreateControl<IAmbrelBox>(kIidAmbrelBox);
        ComPtr<IOleObject> ole = box.As<IOleObject>(IID_IOleObject);
        if (!ole) return false;
        ole->SetClientSite(this);
        // The site inherits IUnknown through several interfaces, so a bare this would be ambiguous
        // as an IUnknown pointer; the cast picks one path.
        eventsCookie_ = Advise(kDiidAmbrelBoxEvents, static_cast<IDispatch*>(this));
        notifyCookie_ = Advise(IID_IPropertyNotifySink, static_cast<IPropertyNotifySink*>(this));
        RECT pos = position;
        if (FAILED(ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, window_, &pos)))
            return false;
        PumpMessages();
        // Advise returns 0 when the connection fails, so both cookies must be nonzero before a
        // case may rely on events and notifications.
        return eventsCookie_ && notifyCookie_;
    }

    // The control as a raw interface pointer: the only reference stays with the site.
    template <typename T>
    T* Raw(REFIID iid) const {
        // The queried reference is dropped when p goes out of scope, so the result is borrowed and
        // valid only while something else holds the control. A case calling through it adds no
        // reference of its own, which lets LetGo release the host's last one in the middle of that
        // call.
        ComPtr<T> p = box.As<T>(iid);
        return p.Get();
    }

    // The form closes: its window goes, and with it every reference the host holds. A
    // polite host closes and unsites the control first; a rude one only drops it.
    void LetGo() {
        if (letGone) return;
        // Set before the teardown, because destroying the window or closing the control can call
        // back into At with the same callout. The second entry then returns at once instead of
        // tearing down twice.
        letGone = true;
        // Destroying the form destroys its child windows too, so a control window parented here
        // disappears before the control is told to close, and while it is still inside its own
        // call.
        DestroyWindow(window_);
        // These steps reach the control through box, so they must come before the Reset below.
        // When polite is false the control gets no Unadvise, Close or SetClientSite(nullptr) and
        // has to give back the site's references by itself.
        if (polite) {
            Unadvise(kDiidAmbrelBoxEvents, eventsCookie_);
            Unadvise(IID_IPropertyNotifySink, notifyCookie_);
            if (ComPtr<IOleObject> ole = box.As<IOleObject>(IID_IOleObject)) {
                ole->Close(OLECLOSE_NOSAVE);
                ole->SetClientSite(nullptr);
            }
        }
        box.Reset();
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        *out = nullptr;
        // IUnknown is answered through the same base each time, as COM identity requires. The
        // event interface is a dispinterface, so a request for its IID gets the plain IDispatch
        // pointer.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite)
            *out = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
            *out = static_cast<IOleInPlaceSite*>(this);
        else if (riid == IID_IDispatch || riid == kDiidAmbrelBoxEvents)
            *out = static_cast<IDispatch*>(this);
        else if (riid == IID_IPropertyNotifySink)
            *out = static_cast<IPropertyNotifySink*>(this);
        else if (riid == IID_IOleControlSite)
            *out = static_cast<IOleControlSite*>(this);
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // A plain increment, not an interlocked one, so the site may be used from one thread only.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first because refs no longer exists once the site has deleted
        // itself.
        const ULONG n = --refs;
        if (n == 0) delete this;
        return n;
    }


    // IOleWindow, IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override {
        *w = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return At(Callout::OnInPlaceActivate); }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return At(Callout::OnUIActivate); }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                               LPRECT pos, LPRECT clip,
                                               LPOLEINPLACEFRAMEINFO) override {
        *frame = &frame_;
        // The frame pointer handed out carries a reference, counted on the site. A frame the
        // control fails to release therefore shows up in refs at the end of the case.
        AddRef();
        *doc = nullptr;
        *pos = position;
        *clip = position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return At(Callout::OnUIDeactivate); }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        return At(Callout::OnInPlaceDeactivate);
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IDispatch: the ambient properties and the __AmbrelBox sink.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO*, UINT*) override {
        if (id == DISPID_AMBIENT_USERMODE && (flags & DISPATCH_PROPERTYGET) && result) {
            // The form may close here, before the answer is written. Filling result afterwards is
            // still valid: the variant belongs to the caller, and the test's reference keeps the
            // site alive. The control receives a normal TRUE from a host that has already let go
            // of it.
            At(Callout::AmbientRead);
            V_VT(result) = VT_BOOL;
            V_BOOL(result) = VARIANT_TRUE;
            return S_OK;
        }
        if (id == kDispStringSelected && params && params->cArgs == 1) {
            // Counted before At, so the event is recorded even when it closes the form. The test
            // expects exactly 1, which also catches an event fired twice.
            ++selected;
            return At(Callout::StringSelected);
        }
        return DISP_E_MEMBERNOTFOUND;
    }

    // IOleControlSite
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    // The flag is ignored: gaining and losing the focus both count, and the first of them after
    // letGoIn is set closes the form.
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL) override { return At(Callout::OnFocus); }
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }

    // IPropertyNotifySink
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID) override { return At(Callout::OnChanged); }
    // S_OK permits the edit, so a property put may go ahead and reach OnChanged.
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }

    ComPtr<IAmbrelBox> box;
    RECT position = {10, 10, 310, 210};
    Callout letGoIn = Callout::None;  // where the host closes its form
    bool polite = true;
    bool letGone = false;
    int selected = 0;
    // Starts at 1 for the creator. The test owns that reference and releases it last, so the value
    // is 1 again when the control has returned all of its own.
    ULONG refs = 1;

private:
    // The frame; its references are the site's.
    struct Frame final
        : win32::ComPart<Frame, win32::Answer<IOleInPlaceFrame, IOleInPlaceUIWindow, IOleWindow>> {
        ClosingSite& site;
        // The cast names one of the site's several IUnknown paths for the base class to count on.
        explicit Frame(ClosingSite& s) : ComPart(static_cast<IOleClientSite&>(s)), site(s) {}
        HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override { return site.GetWindow(w); }
        HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override {
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override {
            // Only the disabling call, made before a modal dialog, is a callout. The enabling call
            // that follows a dialog just succeeds.
            return enable ? S_OK : site.At(Callout::EnableModeless);
        }
        HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }
    };
    Frame frame_{*this};

    // Reports success whether or not the form was closed, so the return value gives the control no
    // hint that its host has gone.
    HRESULT At(Callout c) {
        if (c == letGoIn) LetGo();
        return S_OK;
    }
    DWORD Advise(REFIID iid, IUnknown* sink) {
        ComPtr<IConnectionPointContainer> cpc =
            box.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
        ComPtr<IConnectionPoint> point;
        // Stays 0 if the control has no such connection point or refuses the sink; Start reads
        // that as failure.
        DWORD cookie = 0;
        if (cpc && SUCCEEDED(cpc->FindConnectionPoint(iid, point.Out()))) point->Advise(sink, &cookie);
        return cookie;
    }
    void Unadvise(REFIID iid, DWORD cookie) {
        ComPtr<IConnectionPointContainer> cpc =
            box.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
        ComPtr<IConnectionPoint> point;
        if (cpc && SUCCEEDED(cpc->FindConnectionPoint(iid, point.Out()))) point->Unadvise(cookie);
    }

    HWND window_ = nullptr;
    DWORD eventsCookie_ = 0, notifyCookie_ = 0;
};

// Windows of the control's classes on this thread, top-level or child.
int ControlWindowsLeft() {
    // The enumeration functions take plain function pointers, so the callbacks are static members
    // and the counter travels through the LPARAM.
    struct Count {
        static BOOL CALLBACK One(HWND w, LPARAM lp) {
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            // Compares the nine characters of the prefix, so AmbrelBox and AmbrelBoxForm both
            // count while the form's own STATIC class does not. If the class name cannot be read,
            // name stays empty and does not match.
            if (wcsncmp(name, L"AmbrelBox", 9) == 0) ++*reinterpret_cast<int*>(lp);
            return TRUE;
        }
        static BOOL CALLBACK TopLevel(HWND w, LPARAM lp) {
            One(w, lp);
            // EnumThreadWindows reports top-level windows only. EnumChildWindows already descends
            // to grandchildren, so One must not recurse or windows would be counted twice.
            EnumChildWindows(w, One, lp);
            return TRUE;
        }
    };
    int n = 0;
    EnumThreadWindows(GetCurrentThreadId(), Count::TopLevel, reinterpret_cast<LPARAM>(&n));
    return n;
}

// The site whose form the About dialog's loop lets go of (a timer message it dispatches).
ClosingSite* aboutSite = nullptr;
void CALLBACK CloseFormFromTheLoop(HWND, UINT, UINT_PTR timer, DWORD) {
    // Killed first, so that messages pumped during LetGo cannot bring a second tick into this
    // function.
    KillTimer(nullptr, timer);
    // Null in the EnableModeless case, where the timer serves only to close a dialog that opened
    // anyway. The WM_CLOSE below is posted, not sent, so the dialog handles it from its own loop
    // after this callback has returned.
    if (aboutSite) aboutSite->LetGo();
    // The user closes the dialog afterwards.
    if (HWND about = FindWindowW(L"AmbrelBoxForm", nullptr)) PostMessageW(about, WM_CLOSE, 0, 0);
}

struct Case {
    const char* what;
    Callout callout;
    // May be empty; the test checks before calling. Callbacks it causes do not close the form,
    // since letGoIn is still None.
    std::function<void(ClosingSite&)> prepare;  // before the host is ready to let go
    std::function<void(ClosingSite&)> run;      // the call during which it lets go
};

void Drag(ClosingSite& s) {
    const HWND display = DisplayWindowOf([&] {
        HWND w = nullptr;
        s.Raw<IOleWindow>(IID_IOleWindow)->GetWindow(&w);
        return w;
    }());
    RECT r{};
    GetClientRect(display, &r);
    // Four pixels above the bottom edge, where the lowest line should be: a client height of 200
    // gives y = 196.
    const int y = r.bottom - 4;
    IAmbrelBox* box = s.Raw<IAmbrelBox>(kIidAmbrelBox);
    // SendMessage to a window of the same thread runs its procedure directly, so each step of the
    // drag is finished before the next line runs.
    SendMessageW(display, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, y));
    Bstr queued(L"queued while the drag holds the view");
    BSTR b = queued.Get();
    box->AddLine(&b);
    SendMessageW(display, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right - 1, y));
    // Nothing after this touches the control, because StringSelected may have closed the form and
    // released it.
    SendMessageW(display, WM_LBUTTONUP, 0, MAKELPARAM(r.right - 1, y));
}

// Serves as the run step for OnUIActivate and as the prepare step for OnUIDeactivate, which needs
// a control that is already UI active.
void UIActivate(ClosingSite& s) {
    RECT pos = s.position;
    HWND parent = nullptr;
    s.GetWindow(&parent);
    s.Raw<IOleObject>(IID_IOleObject)->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &s, 0, parent, &pos);
}

const Case kCases[] = {
    {"StringSelected", Callout::StringSelected, nullptr, Drag},
    {"OnChanged", Callout::OnChanged, nullptr,
     [](ClosingSite& s) {
         LONG n = 50;
         s.Raw<IAmbrelBox>(kIidAmbrelBox)->put_NumLines(&n);
     }},
    {"OnChanged through IDispatch", Callout::OnChanged, nullptr,
     [](ClosingSite& s) {
         VARIANT v;
         VariantInit(&v);
         V_VT(&v) = VT_I4;
         V_I4(&v) = 3;
         // A property put through Invoke must name its one argument DISPID_PROPERTYPUT. This route
         // has the control's dispatch code on the stack as well when the form closes.
         DISPID put = DISPID_PROPERTYPUT;
         DISPPARAMS params = {&v, &put, 1, 1};
         s.Raw<IDispatch>(IID_IDispatch)
             ->Invoke(kDispMaxMargin, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr,
                      nullptr, nullptr);
     }},
    {"the ambient UserMode read of a resize", Callout::AmbientRead, nullptr,
     [](ClosingSite& s) {
         // 280 by 180 instead of the 300 by 200 of position, so both the place and the size really
         // change.
         const RECT r = {20, 20, 300, 200};
         s.Raw<IOleInPlaceObject>(IID_IOleInPlaceObject)->SetObjectRects(&r, &r);
     }},
    {"the ambient UserMode read of an ambient change", Callout::AmbientRead, nullptr,
     [](ClosingSite& s) {
         s.Raw<IOleControl>(IID_IOleControl)->OnAmbientPropertyChange(DISPID_AMBIENT_USERMODE);
     }},
    {"OnInPlaceActivate", Callout::OnInPlaceActivate,
     [](ClosingSite& s) { s.Raw<IOleInPlaceObject>(IID_IOleInPlaceObject)->InPlaceDeactivate(); },
     [](ClosingSite& s) {
         // Start has already activated the control, so prepare deactivates it first; otherwise
         // this verb would have no activation left to announce.
         RECT pos = s.position;
         HWND parent = nullptr;
         s.GetWindow(&parent);
         s.Raw<IOleObject>(IID_IOleObject)
             ->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &s, 0, parent, &pos);
     }},
    {"OnUIActivate", Callout::OnUIActivate, nullptr, UIActivate},
    {"OnUIDeactivate", Callout::OnUIDeactivate, UIActivate,
     [](ClosingSite& s) { s.Raw<IOleInPlaceObject>(IID_IOleInPlaceObject)->UIDeactivate(); }},
    {"OnInPlaceDeactivate", Callout::OnInPlaceDeactivate, nullptr,
     [](ClosingSite& s) { s.Raw<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE); }},
    {"OnFocus", Callout::OnFocus, nullptr,
     [](ClosingSite& s) {
         HWND control = nullptr;
         s.Raw<IOleWindow>(IID_IOleWindow)->GetWindow(&control);
         SetFocus(control);
     }},
    {"the frame told of the About dialog", Callout::EnableModeless, nullptr,
     [](ClosingSite& s) {
         HWND control = nullptr;
         s.Raw<IOleWindow>(IID_IOleWindow)->GetWindow(&control);
         const HWND display = DisplayWindowOf(control);
         // A way out should the dialog open although the form is gone: without it SendMessage
         // would not return from the modal loop. aboutSite is null here, so a tick closes just the
         // dialog. The KillTimer below covers the run in which no dialog appeared.
         const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseFormFromTheLoop);
         SendMessageW(display, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
         KillTimer(nullptr, timer);
     }},
    {"the About dialog's modal loop", Callout::AboutLoop, nullptr,
     [](ClosingSite& s) {
         HWND control = nullptr;
         s.Raw<IOleWindow>(IID_IOleWindow)->GetWindow(&control);
         const HWND display = DisplayWindowOf(control);
         // Set before the timer starts so the first tick finds the site, and cleared afterwards so
         // that no later tick can reach a site already deleted.
         aboutSite = &s;
         SetTimer(nullptr, 0, 50, CloseFormFromTheLoop);
         SendMessageW(display, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
         aboutSite = nullptr;
     }},
};

TEST(LetGoInsideCallout, TheControlFinishesTheCallAndThenGoesWithEverythingItMade) {
    ComApartment com;
    for (const bool polite : {true, false}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + (polite ? ", closed and unsited" : ", only dropped"));
            // Taken before the control exists; the case is judged against this baseline and not
            // against zero.
            const int windowsBefore = ControlWindowsLeft();
            auto* site = new ClosingSite();  // the test's reference
            ASSERT_TRUE(site->Start());
            Bstr line(L"a line on the form");
            BSTR b = line.Get();
            ASSERT_EQ(site->box->AddLine(&b), S_OK);
            PumpMessages();
            if (c.prepare) c.prepare(*site);
            site->polite = polite;
            // Armed last, once Start, AddLine and prepare are done. The next matching callback
            // closes the form.
            site->letGoIn = c.callout;
            if (c.callout == Callout::AboutLoop) site->letGoIn = Callout::None;  // the timer does it
            c.run(*site);
            // Without this a case whose callback never came would pass the checks below without
            // having tested anything.
            EXPECT_TRUE(site->letGone) << "the call reached the host";
            if (c.callout == Callout::StringSelected) {
                EXPECT_EQ(site->selected, 1);
            }
            // Lets messages still posted at the end of the call be handled before references and
            // windows are counted.
            PumpMessages();
            // The control gave back every reference it held on the site (events, property
            // notifications, the client and in-place sites): only the test's is left.
            EXPECT_EQ(site->refs, 1u);
            EXPECT_EQ(ControlWindowsLeft(), windowsBefore) << "a window of the control is left";
            EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK) << "the control object is still alive";
            // Drops the last reference and deletes the site, so it has to follow every read of its
            // fields.
            site->Release();
        }
    }
}

}  // namespace
}  // namespace ambrel::package::test
