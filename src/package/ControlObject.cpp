// The control object: lifetime, QueryInterface, the OLE embedding and in-place
// interfaces, drawing for a container, connection points and the run time's callbacks.
#include "package/ControlObject.h"

#include <cstddef>
#include <new>

#include "control/KeyRule.h"
#include "host/win32/ComVariant.h"
#include "host/win32/com/Bstr.h"
#include "host/win32/com/ComError.h"
#include "package/Identities.h"
#include "package/Members.h"
#include "package/Module.h"
#include "package/Verbs.h"

namespace ambrel::package {

using win32::ComPtr;

namespace {

// 4800 x 3600 twips in HIMETRIC (2540 per inch, 1440 twips per inch), rounded.
constexpr SIZEL kInitialExtent = {(4800 * 2540 + 720) / 1440, (3600 * 2540 + 720) / 1440};

template <typename T>
void** OutVoid(ComPtr<T>& p) {
    return reinterpret_cast<void**>(p.Out());
}

// The name the frame and the document show for the UI-active object.
constexpr wchar_t kActiveObjectName[] = L"AmbrelBox";

// The dispatch id a property-change notification carries.
DISPID NotifyingDispId(const std::u16string& name) {
    if (name == u"ForeColor") return kDispForeColor;
    if (name == u"BackColor") return kDispBackColor;
    if (name == u"NumLines") return kDispNumLines;
    if (name == u"MaxMargin") return kDispMaxMargin;
    return DISPID_UNKNOWN;
}

}  // namespace

ControlObject::ControlObject()
    : events_(*this, kDiidAmbrelBoxEvents),
      propertyNotify_(*this, IID_IPropertyNotifySink),
      extent_(kInitialExtent) {
    ObjectCreated();
}

ControlObject::~ControlObject() {
    control_.reset();  // Terminate runs while the run time is still there
    host_.reset();
    ObjectDestroyed();
}

void ControlObject::Initialize() {
    wchar_t path[MAX_PATH];
    ComPtr<ITypeLib> lib;
    if (!ModulePath(path)) win32::RaiseFromHResult(E_FAIL, "The module has no path");
    HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, lib.Out());
    if (SUCCEEDED(hr)) hr = lib->GetTypeInfoOfGuid(kIidAmbrelBox, dispatchInfo_.Out());
    if (SUCCEEDED(hr)) hr = lib->GetTypeInfoOfGuid(kClsidAmbrelBox, classInfo_.Out());
    if (FAILED(hr)) win32::RaiseFromHResult(hr, "The type library of the module cannot be read");
    host_ = std::make_unique<win32::Win32Host>(ModuleInstance(), *this);
    control_ = std::make_unique<AmbrelBox>(*host_);
}

HRESULT ControlObject::Create(REFIID riid, void** out) noexcept {
    ControlObject* object = new (std::nothrow) ControlObject();
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = win32::Guarded(IID_IUnknown, [object] { object->Initialize(); });
    if (SUCCEEDED(hr)) hr = object->QueryInterface(riid, out);
    object->Release();
    return hr;
}

void ControlObject::ResetControl() noexcept {
    try {
        control_.reset();
        control_ = std::make_unique<AmbrelBox>(*host_);
        if (inPlaceActive_) host_->SetBounds(bounds_);
    } catch (...) {
        // A new control could not be made (memory, measuring): the object then answers
        // every member with an error (control_ is null) and the caller keeps its Load's.
    }
}

// ---- IOleObject ----------------------------------------------------------------------

HRESULT ControlObject::SetClientSite(IOleClientSite* site) noexcept {
    site_ = ComPtr<IOleClientSite>::Share(site);
    quickUserMode_.reset();
    return S_OK;
}

HRESULT ControlObject::GetClientSite(IOleClientSite** site) noexcept {
    if (!site) return E_POINTER;
    *site = ComPtr<IOleClientSite>(site_).Detach();
    return S_OK;
}

HRESULT ControlObject::Close(DWORD saveOption) noexcept {
    const Held held(this);
    if (saveOption == OLECLOSE_SAVEIFDIRTY && dirty_ && site_) site_->SaveObject();
    InPlaceDeactivate();
    if (oleAdvise_) oleAdvise_->SendOnClose();
    return S_OK;
}

HRESULT ControlObject::GetMoniker(DWORD, DWORD, IMoniker** out) noexcept {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT ControlObject::GetClipboardData(DWORD, IDataObject** out) noexcept {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT ControlObject::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND,
                              LPCRECT posRect) noexcept {
    const Held held(this);
    if (site && !site_) SetClientSite(site);
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_UIACTIVATE:
        return ActivateInPlace(true);
    case OLEIVERB_SHOW:
        // Shown and in place; UI activation is the container's to ask for (a form
        // that sets Visible again must not take the frame's active object for it).
        return ActivateInPlace(false);
    case OLEIVERB_INPLACEACTIVATE: {
        const HRESULT hr = ActivateInPlace(false);
        if (SUCCEEDED(hr) && posRect && inPlaceActive_) SetObjectRects(posRect, posRect);
        return hr;
    }
    case OLEIVERB_HIDE:
        // Only the window goes: the control stays in place active, ready to be shown.
        if (!inPlaceActive_) return S_OK;
        UIDeactivate();
        if (inPlaceActive_ && host_) {
            host_->Show(false);
            hidden_ = true;
        }
        return S_OK;
    case OLEIVERB_OPEN:        // no editing window of its own
    case OLEIVERB_PROPERTIES:  // no property pages
        return E_NOTIMPL;
    default:
        if (verb < 0) return E_NOTIMPL;
        // An unknown verb of the object's own range does what the primary verb does.
        const HRESULT hr = ActivateInPlace(true);
        return FAILED(hr) ? hr : OLEOBJ_S_INVALIDVERB;
    }
}

HRESULT ControlObject::ActivateInPlace(bool uiActivate) noexcept {
    const Held held(this);
    if (!host_) return E_UNEXPECTED;
    if (!inPlaceActive_) {
        if (!site_) return E_UNEXPECTED;
        ComPtr<IOleInPlaceSite> site = site_.As<IOleInPlaceSite>(IID_IOleInPlaceSite);
        if (!site) return E_NOINTERFACE;
        ComPtr<IOleInPlaceSiteEx> siteEx = site_.As<IOleInPlaceSiteEx>(IID_IOleInPlaceSiteEx);
        if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
        if (siteEx) {
            BOOL noRedraw = FALSE;
            siteEx->OnInPlaceActivateEx(&noRedraw, 0);
        } else {
            site->OnInPlaceActivate();
        }
        if (!site_) return E_UNEXPECTED;  // unsited from inside the notification
        HWND parent = nullptr;
        site->GetWindow(&parent);
        RECT pos{}, clip{};
        OLEINPLACEFRAMEINFO frameInfo{};
        frameInfo.cb = sizeof frameInfo;
        ComPtr<IOleInPlaceFrame> frame;
        ComPtr<IOleInPlaceUIWindow> document;
        site->GetWindowContext(frame.Out(), document.Out(), &pos, &clip, &frameInfo);
        frame_ = std::move(frame);
        uiWindow_ = std::move(document);
        inPlaceSite_ = site;
        inPlaceSiteEx_ = siteEx;
        inPlaceActive_ = true;
        hidden_ = false;
        bounds_ = pos;
        host_->SetParentWindow(parent);
        host_->SetBounds(pos);  // the container's first resize: places, wraps, draws
        host_->Show(true);
        if (!inPlaceActive_) return E_UNEXPECTED;  // deactivated from inside the resize
    } else if (hidden_) {
        hidden_ = false;
        host_->Show(true);
    }
    if (uiActivate && !uiActive_) {
        // Each call out may end the activation (the container deactivates or closes):
        // what comes after it is skipped then.
        uiActive_ = true;
        ComPtr<IOleInPlaceSite> site = inPlaceSite_;
        ComPtr<IOleInPlaceFrame> frame = frame_;
        ComPtr<IOleInPlaceUIWindow> document = uiWindow_;
        site->OnUIActivate();
        if (uiActive_ && frame) frame->SetActiveObject(this, kActiveObjectName);
        if (uiActive_ && document) document->SetActiveObject(this, kActiveObjectName);
        // No tools: the frame and the document keep their own.
        if (uiActive_ && frame) frame->SetBorderSpace(nullptr);
        if (uiActive_ && document) document->SetBorderSpace(nullptr);
        if (!uiActive_) return E_UNEXPECTED;
    }
    return S_OK;
}

HRESULT ControlObject::EnumVerbs(IEnumOLEVERB** out) noexcept { return NewVerbEnumerator(out); }

HRESULT ControlObject::GetUserClassID(CLSID* clsid) noexcept { return GetClassID(clsid); }

HRESULT ControlObject::GetUserType(DWORD, LPOLESTR* type) noexcept {
    if (!type) return E_POINTER;
    *type = nullptr;
    return OLE_S_USEREG;
}

HRESULT ControlObject::SetExtent(DWORD aspect, SIZEL* size) noexcept {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    extent_ = *size;
    return S_OK;
}

HRESULT ControlObject::GetExtent(DWORD aspect, SIZEL* size) noexcept {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    *size = extent_;
    return S_OK;
}

HRESULT ControlObject::Advise(IAdviseSink* sink, DWORD* cookie) noexcept {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!oleAdvise_) {
        const HRESULT hr = CreateOleAdviseHolder(oleAdvise_.Out());
        if (FAILED(hr)) return hr;
    }
    return oleAdvise_->Advise(sink, cookie);
}

HRESULT ControlObject::Unadvise(DWORD cookie) noexcept {
    return oleAdvise_ ? oleAdvise_->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

HRESULT ControlObject::EnumAdvise(IEnumSTATDATA** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    return oleAdvise_ ? oleAdvise_->EnumAdvise(out) : S_OK;
}

HRESULT ControlObject::GetMiscStatus(DWORD, DWORD* status) noexcept {
    if (!status) return E_POINTER;
    *status = kMiscStatus;
    return S_OK;
}

// ---- in place --------------------------------------------------------------------------

HRESULT ControlObject::GetWindow(HWND* window) noexcept {
    if (!window) return E_POINTER;
    *window = host_ ? host_->Window() : nullptr;
    return *window ? S_OK : E_FAIL;
}

HRESULT ControlObject::TranslateAccelerator(LPMSG msg) noexcept {
    if (!msg) return E_INVALIDARG;
    if (!host_ || !host_->PctDisplayWindow() || msg->hwnd != host_->PctDisplayWindow()) return S_FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return S_FALSE;
    if (msg->wParam == 0 || msg->wParam > 0xFF) return S_FALSE;
    const auto key = static_cast<int16_t>(msg->wParam);
    if (KeyRule(key, win32::KeyShift(msg->message, msg->lParam)) == KeyAction::None) return S_FALSE;
    // Translated means the container does not dispatch it: the display gets it from here.
    const Held held(this);
    DispatchMessageW(msg);
    return S_OK;
}

HRESULT ControlObject::InPlaceDeactivate() noexcept {
    const Held held(this);
    if (!inPlaceActive_) return S_OK;
    UIDeactivate();
    if (!inPlaceActive_) return S_OK;  // the container deactivated from inside it
    inPlaceActive_ = false;
    hidden_ = false;
    host_->Show(false);
    host_->SetParentWindow(nullptr);
    ComPtr<IOleInPlaceSite> site = std::move(inPlaceSite_);
    ComPtr<IOleInPlaceSiteEx> siteEx = std::move(inPlaceSiteEx_);
    frame_.Reset();
    uiWindow_.Reset();
    if (siteEx)
        siteEx->OnInPlaceDeactivateEx(FALSE);  // the container redraws the area
    else if (site)
        site->OnInPlaceDeactivate();
    return S_OK;
}

HRESULT ControlObject::UIDeactivate() noexcept {
    const Held held(this);
    if (!uiActive_) return S_OK;
    uiActive_ = false;
    ComPtr<IOleInPlaceSite> site = inPlaceSite_;
    ComPtr<IOleInPlaceFrame> frame = frame_;
    ComPtr<IOleInPlaceUIWindow> document = uiWindow_;
    if (document) document->SetActiveObject(nullptr, nullptr);
    if (frame) frame->SetActiveObject(nullptr, nullptr);
    if (site) site->OnUIDeactivate(FALSE);
    return S_OK;
}

HRESULT ControlObject::SetObjectRects(LPCRECT pos, LPCRECT) noexcept {
    const Held held(this);
    if (!pos) return E_POINTER;
    if (!host_) return E_UNEXPECTED;
    bounds_ = *pos;
    host_->SetBounds(*pos);  // raises Resize, also for the same rectangle
    return S_OK;
}

// ---- IOleControl ---------------------------------------------------------------------

HRESULT ControlObject::GetControlInfo(CONTROLINFO* info) noexcept {
    if (!info) return E_POINTER;
    info->hAccel = nullptr;  // no mnemonics
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

HRESULT ControlObject::OnAmbientPropertyChange(DISPID id) noexcept {
    const Held held(this);
    if (id == DISPID_AMBIENT_USERMODE || id == DISPID_UNKNOWN) quickUserMode_.reset();
    // UserMode decides the designer's sample line, which the resize puts back.
    if ((id == DISPID_AMBIENT_USERMODE || id == DISPID_UNKNOWN) && inPlaceActive_)
        host_->SetBounds(bounds_);
    return S_OK;
}

HRESULT ControlObject::FreezeEvents(BOOL freeze) noexcept {
    if (freeze)
        ++frozen_;
    else if (frozen_ > 0)
        --frozen_;
    return S_OK;
}

// ---- IViewObject2 --------------------------------------------------------------------

HRESULT ControlObject::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc,
                            LPCRECTL bounds, LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR),
                            ULONG_PTR) noexcept {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!dc || !bounds) return E_INVALIDARG;
    if (!host_) return E_UNEXPECTED;
    const RECT r = {bounds->left, bounds->top, bounds->right, bounds->bottom};
    // Pushes while nobody saw the control left the buffer behind the history. Should
    // that pass fail, the buffer is copied as the failure left it, as after any failed
    // pass.
    if (control_) {
        try {
            control_->CatchUpBuffer();
        } catch (...) {
        }
    }
    host_->DrawInto(dc, r);
    return S_OK;
}

HRESULT ControlObject::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) noexcept {
    if (!(aspects & DVASPECT_CONTENT) && sink) return DV_E_DVASPECT;
    viewSink_ = ComPtr<IAdviseSink>::Share(sink);
    viewAdviseFlags_ = flags;
    return S_OK;
}

HRESULT ControlObject::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) noexcept {
    if (aspects) *aspects = DVASPECT_CONTENT;
    if (flags) *flags = viewAdviseFlags_;
    if (sink) *sink = ComPtr<IAdviseSink>(viewSink_).Detach();
    return S_OK;
}

HRESULT ControlObject::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) noexcept {
    return GetExtent(aspect, size);
}

// ---- connection points, class info, error info ----------------------------------------

HRESULT ControlObject::EnumConnectionPoints(IEnumConnectionPoints** out) noexcept {
    return NewConnectionPointEnumerator({&events_, &propertyNotify_}, out);
}

HRESULT ControlObject::FindConnectionPoint(REFIID iid, IConnectionPoint** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    ConnectionPoint* point = iid == events_.Iid()           ? &events_
                             : iid == propertyNotify_.Iid() ? &propertyNotify_
                                                            : nullptr;
    if (!point) return CONNECT_E_NOCONNECTION;
    point->AddRef();
    *out = point;
    return S_OK;
}

HRESULT ControlObject::GetClassInfo(ITypeInfo** out) noexcept {
    if (!out) return E_POINTER;
    *out = ComPtr<ITypeInfo>(classInfo_).Detach();
    return *out ? S_OK : E_UNEXPECTED;
}

HRESULT ControlObject::GetGUID(DWORD kind, GUID* guid) noexcept {
    if (!guid) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
        *guid = GUID_NULL;
        return E_INVALIDARG;
    }
    *guid = kDiidAmbrelBoxEvents;
    return S_OK;
}

HRESULT ControlObject::InterfaceSupportsErrorInfo(REFIID iid) noexcept {
    return iid == kIidAmbrelBox || iid == IID_IDispatch ? S_OK : S_FALSE;
}

// ---- IQuickActivate -------------------------------------------------------------------

HRESULT ControlObject::QuickActivate(QACONTAINER* container, QACONTROL* control) noexcept {
    const Held held(this);
    if (!container || !control) return E_POINTER;
    // Older containers hand shorter structures: what this needs of them, and no more.
    if (container->cbSize < offsetof(QACONTAINER, dwAmbientFlags) + sizeof(DWORD) ||
        control->cbSize < offsetof(QACONTROL, dwPropNotifyCookie) + sizeof(DWORD))
        return E_INVALIDARG;
    SetClientSite(container->pClientSite);
    quickUserMode_ = (container->dwAmbientFlags & QACONTAINER_USERMODE) ? int16_t{-1} : int16_t{0};
    if (container->pAdviseSink) SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
    control->dwMiscStatus = kMiscStatus;
    control->dwViewStatus = VIEWSTATUS_OPAQUE;  // every pixel of its rectangle is drawn
    control->dwEventCookie = 0;
    control->dwPropNotifyCookie = 0;
    if (container->pUnkEventSink) events_.Advise(container->pUnkEventSink, &control->dwEventCookie);
    if (container->pPropertyNotifySink)
        propertyNotify_.Advise(container->pPropertyNotifySink, &control->dwPropNotifyCookie);
    if (control->cbSize >= sizeof(QACONTROL)) control->dwPointerActivationPolicy = 0;
    return S_OK;
}

// ---- the run time's callbacks ----------------------------------------------------------

void ControlObject::PropertyChanged(const std::u16string& name) {
    dirty_ = true;
    const DISPID id = NotifyingDispId(name);
    for (const ComPtr<IUnknown>& sink : propertyNotify_.Sinks())
        static_cast<IPropertyNotifySink*>(sink.Get())->OnChanged(id);
    // A copy: the container may take its sink back from inside the notification.
    if (ComPtr<IAdviseSink> view = viewSink_) view->OnViewChange(DVASPECT_CONTENT, -1);
}

void ControlObject::StringSelected(std::u16string& text) {
    if (frozen_ > 0) return;  // the container holds events back
    for (const ComPtr<IUnknown>& sink : events_.Sinks()) {
        BSTR value = win32::MakeBstr(text);
        VARIANT arg;
        VariantInit(&arg);
        V_VT(&arg) = VT_BYREF | VT_BSTR;
        V_BSTRREF(&arg) = &value;
        DISPPARAMS params = {&arg, nullptr, 1, 0};
        static_cast<IDispatch*>(sink.Get())
            ->Invoke(kDispStringSelected, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                     nullptr, nullptr, nullptr);
        // The argument is by reference: a handler may have replaced the text.
        text.assign(reinterpret_cast<const char16_t*>(value), SysStringLen(value));
        SysFreeString(value);
    }
}

int16_t ControlObject::AmbientUserMode() {
    if (quickUserMode_) return *quickUserMode_;
    ComPtr<IDispatch> ambient = site_.As<IDispatch>(IID_IDispatch);
    if (!ambient) return -1;  // no site, or no ambient properties: run mode
    DISPPARAMS none{};
    win32::ComVariant value;
    if (FAILED(ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, LOCALE_USER_DEFAULT,
                               DISPATCH_PROPERTYGET, &none, value.Get(), nullptr, nullptr)))
        return -1;
    if (FAILED(VariantChangeType(value.Get(), value.Get(), 0, VT_BOOL))) return -1;
    return V_BOOL(value.Get());
}

void ControlObject::FocusChanged(bool focused) {
    const Held held(this);
    // The control wants keystrokes, so it becomes UI active with the focus: the container
    // then routes keys through TranslateAccelerator. That comes first, so a site hearing
    // OnFocus(TRUE) already has the control as its active object. Losing the focus leaves
    // the control UI active; UI deactivation is the container's call (UIDeactivate, when
    // it activates another object or the form goes).
    if (focused && inPlaceActive_ && !hidden_ && !uiActive_) ActivateInPlace(true);
    ComPtr<IOleControlSite> site = site_.As<IOleControlSite>(IID_IOleControlSite);
    if (site) site->OnFocus(focused ? TRUE : FALSE);
}

void ControlObject::ModalShowing(bool showing) {
    // The frame told before the form is the one told after it, also when the container
    // deactivated the control meanwhile.
    if (showing) {
        if (inPlaceActive_ && frame_) {
            modalFrame_ = frame_;
            modalFrame_->EnableModeless(FALSE);
        }
    } else if (ComPtr<IOleInPlaceFrame> frame = std::move(modalFrame_)) {
        frame->EnableModeless(TRUE);
    }
}

void ControlObject::ReportError(const host::RuntimeError& e) {
    // An event handler of the control failed inside a window message: there is no caller
    // to hand the error to. It is not left as the thread's error info either, where a
    // container could take it for the error of its next failing call.
    OutputDebugStringA("Ambrel: ");
    OutputDebugStringA(e.what());
    OutputDebugStringA("\n");
}

}  // namespace ambrel::package
