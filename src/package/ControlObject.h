// The COM object of one AmbrelBox: the control and its Windows run time behind the OLE
// control interfaces a container uses. Apartment-threaded: every call arrives on the
// thread that created it.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>

#include <memory>
#include <optional>

#include "control/AmbrelBox.h"
#include "host/win32/ComPtr.h"
#include "host/win32/Win32Host.h"
#include "host/win32/com/ComError.h"
#include "host/win32/com/ComObject.h"
#include "package/AmbrelBoxInterface.h"
#include "package/ConnectionPoint.h"
#include "package/Identities.h"

namespace ambrel::win32 {
template <>
inline const IID& IidOf<package::IAmbrelBox>() noexcept {
    return package::kIidAmbrelBox;
}
}  // namespace ambrel::win32

namespace ambrel::package {

class ControlObject final
    : public win32::ComObject<ControlObject,
                              win32::Answer<IAmbrelBox, IDispatch>,
                              win32::Answer<IOleObject>,
                              win32::Answer<IOleInPlaceObject, IOleWindow>,
                              win32::Answer<IOleInPlaceActiveObject>,
                              win32::Answer<IOleControl>,
                              win32::Answer<IViewObject2, IViewObject>,
                              win32::Answer<IPersistPropertyBag>,
                              win32::Answer<IPersistStreamInit, IPersist>,
                              win32::Answer<IPersistStorage>,
                              win32::Answer<IConnectionPointContainer>,
                              win32::Answer<IProvideClassInfo2, IProvideClassInfo>,
                              win32::Answer<ISupportErrorInfo>,
                              win32::Answer<IQuickActivate>>,
      public win32::HostCallbacks {
public:
    // The class factory's CreateInstance.
    static HRESULT Create(REFIID riid, void** out) noexcept;

    // IDispatch, through the type library's names; Invoke is table-driven (Dispatch.cpp).
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** out) noexcept override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) noexcept override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception,
                                     UINT* argError) noexcept override;

    // _AmbrelBox
    HRESULT STDMETHODCALLTYPE get_Font(IFontDisp** value) noexcept override;
    HRESULT STDMETHODCALLTYPE putref_Font(IFontDisp** fontNew) noexcept override;
    HRESULT STDMETHODCALLTYPE get_LockDisplay(VARIANT_BOOL* value) noexcept override;
    HRESULT STDMETHODCALLTYPE putref_LockDisplay(VARIANT* bNew) noexcept override;
    HRESULT STDMETHODCALLTYPE get_ForeColor(OLE_COLOR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE put_ForeColor(OLE_COLOR* colorNew) noexcept override;
    HRESULT STDMETHODCALLTYPE get_BackColor(OLE_COLOR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE put_BackColor(OLE_COLOR* colorNew) noexcept override;
    HRESULT STDMETHODCALLTYPE get_NumLines(LONG* value) noexcept override;
    HRESULT STDMETHODCALLTYPE put_NumLines(LONG* nNew) noexcept override;
    HRESULT STDMETHODCALLTYPE get_MaxMargin(LONG* value) noexcept override;
    HRESULT STDMETHODCALLTYPE put_MaxMargin(LONG* nNew) noexcept override;
    HRESULT STDMETHODCALLTYPE Refresh() noexcept override;
    HRESULT STDMETHODCALLTYPE Clear() noexcept override;
    HRESULT STDMETHODCALLTYPE AddLine(BSTR* sLine) noexcept override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) noexcept override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) noexcept override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) noexcept override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) noexcept override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) noexcept override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) noexcept override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                     LPCRECT posRect) noexcept override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** out) noexcept override;
    HRESULT STDMETHODCALLTYPE Update() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) noexcept override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* type) noexcept override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) noexcept override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) noexcept override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* cookie) noexcept override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) noexcept override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** out) noexcept override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) noexcept override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) noexcept override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) noexcept override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() noexcept override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() noexcept override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT pos, LPCRECT clip) noexcept override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() noexcept override { return E_NOTIMPL; }
    // Takes the key-downs of the control's own keys for pctDisplay (delivered to it here)
    // and leaves everything else to the container: S_FALSE.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg) noexcept override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) noexcept override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) noexcept override { return S_OK; }

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) noexcept override;
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID id) noexcept override;
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL freeze) noexcept override;

    // IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void*, DVTARGETDEVICE*, HDC,
                                   HDC dc, LPCRECTL bounds, LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR),
                                   ULONG_PTR) noexcept override;
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC,
                                          LOGPALETTE**) noexcept override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) noexcept override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) noexcept override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) noexcept override;
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) noexcept override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) noexcept override;

    // IPersist and its three kinds (Persist.cpp)
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) noexcept override;
    HRESULT STDMETHODCALLTYPE IsDirty() noexcept override;
    HRESULT STDMETHODCALLTYPE InitNew() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) noexcept override;
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) noexcept override;
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) noexcept override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) noexcept override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) noexcept override;
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) noexcept override;
    HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL sameAsLoad) noexcept override;
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() noexcept override { return S_OK; }

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) noexcept override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) noexcept override;

    // IProvideClassInfo2
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** out) noexcept override;
    HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* guid) noexcept override;

    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) noexcept override;

    // IQuickActivate: the long path's site, sinks and ambient UserMode in one call.
    HRESULT STDMETHODCALLTYPE QuickActivate(QACONTAINER* container, QACONTROL* control) noexcept override;
    HRESULT STDMETHODCALLTYPE SetContentExtent(LPSIZEL size) noexcept override {
        return SetExtent(DVASPECT_CONTENT, size);
    }
    HRESULT STDMETHODCALLTYPE GetContentExtent(LPSIZEL size) noexcept override {
        return GetExtent(DVASPECT_CONTENT, size);
    }

    // win32::HostCallbacks: what the run time asks of the container side. The run time
    // holds this object (a reference) while it handles a message of the control's windows.
    void Hold() noexcept override { AddRef(); }
    void LetGo() noexcept override { Release(); }
    void PropertyChanged(const std::u16string& name) override;
    void StringSelected(std::u16string& text) override;
    int16_t AmbientUserMode() override;
    void ReportError(const host::RuntimeError& e) override;
    void FocusChanged(bool focused) override;
    void ModalShowing(bool showing) override;

private:
    ControlObject();
    ~ControlObject() override;
    void Initialize();  // may throw: the type information, the run time, the control

    HRESULT ActivateInPlace(bool uiActivate) noexcept;
    // A member body on the control, through the one error conversion.
    // A call that may call out to the container (a notification, an event, an ambient
    // read, a site method) holds a reference to its end: a container that lets go inside
    // the call out frees the object only once the call has finished with it.
    using Held = host::OwnerHold;
    template <typename Body>
    HRESULT Run(Body&& body) noexcept {
        const Held held(this);
        if (!control_) return win32::SetComError(kIidAmbrelBox, E_UNEXPECTED, "The control is gone");
        return win32::Guarded(kIidAmbrelBox, std::forward<Body>(body));
    }
    // A new control at its defaults, after a load that failed part way.
    void ResetControl() noexcept;
    HRESULT LoadFromStream(IStream& stream) noexcept;
    HRESULT SaveToStream(IStream& stream, BOOL clearDirty) noexcept;

    win32::ComPtr<ITypeInfo> dispatchInfo_;  // _AmbrelBox (its dispatch half)
    win32::ComPtr<ITypeInfo> classInfo_;     // the coclass
    // The run time outlives the control it carries.
    std::unique_ptr<win32::Win32Host> host_;
    std::unique_ptr<AmbrelBox> control_;

    win32::ComPtr<IOleClientSite> site_;
    win32::ComPtr<IOleInPlaceSite> inPlaceSite_;
    win32::ComPtr<IOleInPlaceSiteEx> inPlaceSiteEx_;  // the same site, when it has the extension
    win32::ComPtr<IOleInPlaceFrame> frame_;
    win32::ComPtr<IOleInPlaceUIWindow> uiWindow_;
    win32::ComPtr<IOleInPlaceFrame> modalFrame_;  // told EnableModeless(FALSE) for a modal form
    win32::ComPtr<IOleAdviseHolder> oleAdvise_;
    win32::ComPtr<IAdviseSink> viewSink_;
    DWORD viewAdviseFlags_ = 0;
    ConnectionPoint events_;          // __AmbrelBox
    ConnectionPoint propertyNotify_;  // IPropertyNotifySink

    SIZEL extent_;  // HIMETRIC
    RECT bounds_{};  // pixels in the parent, as last placed
    bool inPlaceActive_ = false;
    bool uiActive_ = false;
    bool hidden_ = false;  // in place active with its window hidden (OLEIVERB_HIDE)
    bool dirty_ = false;
    LONG frozen_ = 0;  // FreezeEvents nesting
    // The ambient UserMode as QuickActivate gave it, until the container reports a change
    // of it or sites the control anew; otherwise it is read from the site each time.
    std::optional<int16_t> quickUserMode_;
};

}  // namespace ambrel::package
