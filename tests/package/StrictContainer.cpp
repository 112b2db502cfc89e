/*
 * Plays the form side of hosting a COM control and records what the control calls. Four objects
 * kept in one Parts answer it: the client site, the frame, the document window and a sink for
 * events and notifications. They keep no state of their own beyond a reference to the container,
 * where they append to calls_ and share the single count refs_. A control reaches the frame and
 * document through the site's GetWindowContext; the site and sink come from the accessors at the
 * end. The constructor also subclasses the window so focus can be passed on, and the destructor
 * undoes that before it deletes the objects.
 */
#include "StrictContainer.h"

#include <cstdio>

#include "SiteStubs.h"
#include "host/win32/com/ComObject.h"
#include "package/Identities.h"
#include "package/Members.h"

namespace ambrel::package::test {

namespace {

// Log entries carry these digits without a 0x prefix. The cast makes a negative id print as its
// 32-bit pattern, so -1 becomes "FFFFFFFF" and 5 becomes "5"; eight digits and the terminator fit
// the 16 characters. Invoke entries use std::to_string instead and show ids in signed decimal.
std::string Hex(long v) {
    char b[16];
    std::snprintf(b, sizeof b, "%lX", static_cast<unsigned long>(v));
    return b;
}

}  // namespace

// Being nested in StrictContainer, these types may use its private Log, refs_ and parts_. The
// objects are plain members, so a reference count reaching zero destroys nothing; their lifetime
// is that of the container.
struct StrictContainer::Parts {
    // The client site and everything a control asks of it.
    struct Site final : IOleClientSite, IOleInPlaceSiteEx, IOleControlSite, NoTypeInfo<> {
        StrictContainer& c;
        explicit Site(StrictContainer& c) : c(c) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
            *out = nullptr;
            // Site has several IUnknown bases, so each answer names the one it converts through.
            // IUnknown must yield the same pointer on every query, as COM compares identities by
            // it, and here that is the IOleClientSite base.
            if (riid == IID_IUnknown || riid == IID_IOleClientSite)
                *out = static_cast<IOleClientSite*>(this);
            else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite ||
                     riid == IID_IOleInPlaceSiteEx)
                *out = static_cast<IOleInPlaceSiteEx*>(this);
            else if (riid == IID_IOleControlSite)
                *out = static_cast<IOleControlSite*>(this);
            else if (riid == IID_IDispatch)
                *out = static_cast<IDispatch*>(this);
            if (!*out) return E_NOINTERFACE;
            AddRef();
            return S_OK;
        }
        // All four objects count into the same refs_, so the returned number is the total for the
        // container and not for this object. Balance shows as refs_ back at its earlier value;
        // which object a leftover reference belongs to can't be read from it.
        ULONG STDMETHODCALLTYPE AddRef() override { return ++c.refs_; }
        ULONG STDMETHODCALLTYPE Release() override { return --c.refs_; }

        // IOleClientSite
        HRESULT STDMETHODCALLTYPE SaveObject() override { return c.Log("site.SaveObject"), S_OK; }
        // QuietClientSite in SiteStubs.h gives the same answers to the IOleClientSite members, but
        // without a log entry, so they are written out here. A failing call still nulls its out
        // pointer, as COM callers may rely on that.
        HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** m) override {
            c.Log("site.GetMoniker");
            *m = nullptr;
            return E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** out) override {
            c.Log("site.GetContainer");
            *out = nullptr;
            return E_NOINTERFACE;
        }
        HRESULT STDMETHODCALLTYPE ShowObject() override { return c.Log("site.ShowObject"), S_OK; }
        HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override {
            // The flag is part of the entry, so TRUE gives "site.OnShowWindow(1)" and a call with
            // the wrong flag differs in the log. The std::string is needed because two character
            // pointers can't be added.
            c.Log(std::string("site.OnShowWindow(") + (show ? "1)" : "0)"));
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override {
            c.Log("site.RequestNewObjectLayout");
            return E_NOTIMPL;
        }

        // IOleWindow, IOleInPlaceSite, IOleInPlaceSiteEx
        HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override {
            c.Log("site.GetWindow");
            *w = c.window;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override {
            c.Log("site.ContextSensitiveHelp");
            return E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override {
            // The comma operator logs first and then yields the result. S_OK grants the
            // activation; S_FALSE would refuse it and the control would stay inactive.
            return c.Log("site.CanInPlaceActivate"), S_OK;
        }
        HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
            return c.Log("site.OnInPlaceActivate"), S_OK;
        }
        HRESULT STDMETHODCALLTYPE OnUIActivate() override { return c.Log("site.OnUIActivate"), S_OK; }
        // Hands the control its way to the frame and the document. Both pointers go out with a
        // reference added, so refs_ rises by two here and the control has to release each of them
        // to bring it back.
        HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                                   LPRECT pos, LPRECT clip,
                                                   LPOLEINPLACEFRAMEINFO info) override {
            c.Log("site.GetWindowContext");
            *frame = &c.parts_->frame;
            (*frame)->AddRef();
            *doc = &c.parts_->document;
            (*doc)->AddRef();
            *pos = c.position;
            *clip = c.position;
            // The frame info is filled in only when the control passes a structure. It describes a
            // single-document host with no accelerator table, so the control has no host shortcuts
            // to look up.
            if (info) {
                info->fMDIApp = FALSE;
                info->hwndFrame = c.window;
                info->haccel = nullptr;
                info->cAccelEntries = 0;
            }
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return c.Log("site.Scroll"), E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL undoable) override {
            c.Log(std::string("site.OnUIDeactivate(") + (undoable ? "1)" : "0)"));
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
            return c.Log("site.OnInPlaceDeactivate"), S_OK;
        }
        HRESULT STDMETHODCALLTYPE DiscardUndoState() override {
            return c.Log("site.DiscardUndoState"), S_OK;
        }
        HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override {
            return c.Log("site.DeactivateAndUndo"), S_OK;
        }
        HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override {
            return c.Log("site.OnPosRectChange"), S_OK;
        }
        HRESULT STDMETHODCALLTYPE OnInPlaceActivateEx(BOOL* noRedraw, DWORD flags) override {
            c.Log("site.OnInPlaceActivateEx(" + Hex(static_cast<long>(flags)) + ")");
            // FALSE tells the control that its image is not known to be current and it should
            // redraw itself on activation. The flags are logged in hex, so ACTIVATE_WINDOWLESS,
            // which is 1, would read "site.OnInPlaceActivateEx(1)".
            if (noRedraw) *noRedraw = FALSE;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE OnInPlaceDeactivateEx(BOOL noRedraw) override {
            c.Log(std::string("site.OnInPlaceDeactivateEx(") + (noRedraw ? "1)" : "0)"));
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE RequestUIActivate() override {
            return c.Log("site.RequestUIActivate"), S_OK;
        }

        // IOleControlSite
        HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override {
            return c.Log("controlsite.OnControlInfoChanged"), S_OK;
        }
        HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL) override {
            return c.Log("controlsite.LockInPlaceActive"), S_OK;
        }
        HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** out) override {
            c.Log("controlsite.GetExtendedControl");
            *out = nullptr;
            return E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE TransformCoords(POINTL*, POINTF*, DWORD) override {
            return c.Log("controlsite.TransformCoords"), E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, DWORD) override {
            // S_FALSE means the site did not use the keystroke, which leaves it for the control to
            // process.
            return c.Log("controlsite.TranslateAccelerator"), S_FALSE;
        }
        HRESULT STDMETHODCALLTYPE OnFocus(BOOL got) override {
            c.Log(std::string("controlsite.OnFocus(") + (got ? "1)" : "0)"));
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override {
            return c.Log("controlsite.ShowPropertyFrame"), E_NOTIMPL;
        }

        // IDispatch: the ambient properties.
        HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*,
                                         VARIANT* result, EXCEPINFO*, UINT*) override {
            // Only a property read with somewhere to put the value counts as an ambient read. A
            // property put, or a call with no result, is logged and refused, so it shows up in the
            // compared sequence.
            if (!(flags & DISPATCH_PROPERTYGET) || !result) {
                c.Log("site.Invoke(" + std::to_string(id) + ")");
                return DISP_E_MEMBERNOTFOUND;
            }
            // Counted before the id is looked at, so a read of an ambient this site doesn't offer
            // raises ambientReads too, though it gets DISP_E_MEMBERNOTFOUND and leaves no log
            // entry.
            ++c.ambientReads;
            switch (id) {
            case DISPID_AMBIENT_USERMODE:
                V_VT(result) = VT_BOOL;
                V_BOOL(result) = c.userMode;
                return S_OK;
            case DISPID_AMBIENT_BACKCOLOR:
            case DISPID_AMBIENT_FORECOLOR:
                V_VT(result) = VT_I4;
                // The colours are read from the container at the time of the call, so a test may
                // change them between reads. OLE_COLOR is unsigned and travels as VT_I4, hence the
                // cast: the default background 0x00FFFFFF arrives as 16777215.
                V_I4(result) = static_cast<LONG>(id == DISPID_AMBIENT_BACKCOLOR ? c.backColor
                                                                                 : c.foreColor);
                return S_OK;
            default:
                return DISP_E_MEMBERNOTFOUND;
            }
        }
    };

    // The frame: no menus, tools or status line are ever negotiated by this control.
    struct Frame final : IOleInPlaceFrame {
        StrictContainer& c;
        explicit Frame(StrictContainer& c) : c(c) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
            // IOleInPlaceFrame derives from IOleInPlaceUIWindow and that from IOleWindow, in one
            // single chain without the ambiguous bases that Site has.
            return win32::QueryEntries<
                win32::Answer<IOleInPlaceFrame, IOleInPlaceUIWindow, IOleWindow>>(this, riid, out);
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++c.refs_; }
        ULONG STDMETHODCALLTYPE Release() override { return --c.refs_; }
        HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override {
            // Site, frame and document all answer with the same window, so only the prefix of the
            // log entry tells which of them was asked.
            c.Log("frame.GetWindow");
            *w = c.window;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override {
            return c.Log("frame.ContextSensitiveHelp"), E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return c.Log("frame.GetBorder"), E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override {
            return c.Log("frame.RequestBorderSpace"), E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override {
            c.Log(widths ? "frame.SetBorderSpace(widths)" : "frame.SetBorderSpace(null)");
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override {
            c.Log(object ? "frame.SetActiveObject(control)" : "frame.SetActiveObject(null)");
            // Kept without AddRef, so it doesn't disturb the control's own count; use it for
            // comparing, and don't call through it once the control may be gone. It is converted
            // from the interface pointer and not queried, so it need not equal the control's
            // identity IUnknown.
            c.activeObject = object;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override {
            return c.Log("frame.InsertMenus"), E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override {
            return c.Log("frame.SetMenu"), E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override {
            return c.Log("frame.RemoveMenus"), E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override {
            return c.Log("frame.SetStatusText"), S_OK;
        }
        HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override {
            c.Log(std::string("frame.EnableModeless(") + (enable ? "1)" : "0)"));
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override {
            return c.Log("frame.TranslateAccelerator"), S_FALSE;
        }
    };

    // Stands for the document window between frame and site. Its SetActiveObject only logs and
    // leaves activeObject alone, which therefore reflects the frame's calls.
    struct Document final : IOleInPlaceUIWindow {
        StrictContainer& c;
        explicit Document(StrictContainer& c) : c(c) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
            *out = nullptr;
            if (riid == IID_IUnknown || riid == IID_IOleWindow || riid == IID_IOleInPlaceUIWindow)
                *out = static_cast<IOleInPlaceUIWindow*>(this);
            if (!*out) return E_NOINTERFACE;
            AddRef();
            return S_OK;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++c.refs_; }
        ULONG STDMETHODCALLTYPE Release() override { return --c.refs_; }
        HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override {
            c.Log("document.GetWindow");
            *w = c.window;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override {
            return c.Log("document.ContextSensitiveHelp"), E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override {
            return c.Log("document.GetBorder"), E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override {
            return c.Log("document.RequestBorderSpace"), E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override {
            c.Log(widths ? "document.SetBorderSpace(widths)" : "document.SetBorderSpace(null)");
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override {
            c.Log(object ? "document.SetActiveObject(control)" : "document.SetActiveObject(null)");
            return S_OK;
        }
    };

    // The event sink (__AmbrelBox), the property-notify sink and the view's advise sink.
    struct Sink final : NoTypeInfo<>, IPropertyNotifySink, IAdviseSink {
        StrictContainer& c;
        explicit Sink(StrictContainer& c) : c(c) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
            *out = nullptr;
            // An event dispinterface has the vtable of IDispatch, so a connection asking for
            // kDiidAmbrelBoxEvents gets the same pointer as one asking for IDispatch.
            if (riid == IID_IUnknown || riid == IID_IDispatch || riid == kDiidAmbrelBoxEvents)
                *out = static_cast<IDispatch*>(this);
            else if (riid == IID_IPropertyNotifySink)
                *out = static_cast<IPropertyNotifySink*>(this);
            else if (riid == IID_IAdviseSink)
                *out = static_cast<IAdviseSink*>(this);
            if (!*out) return E_NOINTERFACE;
            AddRef();
            return S_OK;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++c.refs_; }
        ULONG STDMETHODCALLTYPE Release() override { return --c.refs_; }
        HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                         VARIANT*, EXCEPINFO*, UINT*) override {
            // Accepts the event only in its exact form: a method call with one argument, a BSTR by
            // reference. A plain VT_BSTR or a second argument falls through to the "events.Invoke"
            // entry below, so a wrongly built event is visible in the log.
            if (id == kDispStringSelected && (flags & DISPATCH_METHOD) && params &&
                params->cArgs == 1 && V_VT(&params->rgvarg[0]) == (VT_BYREF | VT_BSTR)) {
                // The string stays the caller's and is copied into selected, while the log gets
                // just the event's name. A null BSTR is a valid empty string in COM and is stored
                // as one; SysStringLen keeps characters after an embedded null.
                BSTR text = *V_BSTRREF(&params->rgvarg[0]);
                c.selected.emplace_back(text ? text : L"", text ? SysStringLen(text) : 0);
                c.Log("events.StringSelected");
                return S_OK;
            }
            c.Log("events.Invoke(" + std::to_string(id) + ")");
            return DISP_E_MEMBERNOTFOUND;
        }
        HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override {
            c.Log("notify.OnChanged(" + Hex(id) + ")");
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID id) override {
            c.Log("notify.OnRequestEdit(" + Hex(id) + ")");
            return S_OK;
        }
        void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override {
            c.Log("advise.OnDataChange");
        }
        void STDMETHODCALLTYPE OnViewChange(DWORD, LONG) override {}  // any number of them
        void STDMETHODCALLTYPE OnRename(IMoniker*) override { c.Log("advise.OnRename"); }
        void STDMETHODCALLTYPE OnSave() override { c.Log("advise.OnSave"); }
        void STDMETHODCALLTYPE OnClose() override { c.Log("advise.OnClose"); }
    };

    // Each constructor merely stores the reference, which matters because the container is still
    // being constructed at this point.
    explicit Parts(StrictContainer& c) : site(c), frame(c), document(c), sink(c) {}
    Site site;
    Frame frame;
    Document document;
    Sink sink;
};

namespace {
// WindowProc is static and gets no object pointer, so the window itself carries the container
// under this property name. A window has one such slot and thus takes one container at a time.
constexpr wchar_t kContainerProp[] = L"AmbrelStrictContainer";
}

// The property has to be in place before the procedure is swapped, since WindowProc uses the
// container it finds there without checking for null. The swap returns the earlier procedure,
// which is kept for forwarding and for the destructor.
StrictContainer::StrictContainer(HWND w) : window(w), parts_(new Parts(*this)) {
    SetPropW(window, kContainerProp, this);
    windowProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StrictContainer::WindowProc)));
}

// Undoes the constructor in reverse: the old procedure returns first, so no message can reach
// WindowProc after the property is gone. The objects are deleted whatever refs_ says, so the
// control must have let go of them by then.
StrictContainer::~StrictContainer() {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProc_));
    RemovePropW(window, kContainerProp);
    delete parts_;
}

LRESULT CALLBACK StrictContainer::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* c = static_cast<StrictContainer*>(GetPropW(hwnd, kContainerProp));
    // With a live target, the focus moves on and the window's own procedure never sees this
    // WM_SETFOCUS. IsWindow covers a control whose window was destroyed while still set as target;
    // the message then takes the normal path, as every other message does.
    if (msg == WM_SETFOCUS && c->focusTarget_ && IsWindow(c->focusTarget_)) {
        SetFocus(c->focusTarget_);
        return 0;
    }
    return CallWindowProcW(c->windowProc_, hwnd, msg, wp, lp);
}

// The swap leaves calls_ empty, so each step of a test gets just its own calls: two calls followed
// by two Takes give a list of two and then an empty one.
std::vector<std::string> StrictContainer::Take() {
    std::vector<std::string> out;
    out.swap(calls_);
    return out;
}

// These pointers are lent without AddRef, so handing them out leaves ReferencesHeld unchanged and
// the caller has nothing to release. The three sink accessors return different bases of the one
// Sink.
IOleClientSite* StrictContainer::Site() { return &parts_->site; }
IDispatch* StrictContainer::EventSink() { return &parts_->sink; }
IPropertyNotifySink* StrictContainer::NotifySink() { return &parts_->sink; }
IAdviseSink* StrictContainer::AdviseSink() { return &parts_->sink; }

}  // namespace ambrel::package::test
