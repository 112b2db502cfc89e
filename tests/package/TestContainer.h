// A small control container of ours for the tests: a client site that activates the
// control in place in a window and answers the ambient UserMode, a sink for __AmbrelBox
// and IPropertyNotifySink that records what it receives, and a property bag that keeps
// exactly what it is given. Windows and pixels come from the run time's test rig.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <map>
#include <string>
#include <vector>

#include "SiteStubs.h"
#include "support/package/PackageTestSupport.h"
#include "support/win32/Win32Rig.h"
#include "package/AmbrelBoxInterface.h"

namespace ambrel::package::test {

// One implementation of every site interface the control asks for. Stack-allocated by
// a test: reference counts are not used for its lifetime.
class TestSite final : public QuietClientSite,
                       public IOleInPlaceSite,
                       public NoTypeInfo<>,
                       public IPropertyNotifySink {
public:
    explicit TestSite(HWND window) : window_(window) {}

    // The ambient UserMode the site answers: True (-1) run mode, False (0) a designer.
    VARIANT_BOOL userMode = VARIANT_TRUE;
    RECT position = {10, 10, 310, 210};  // the control's place in the window, pixels
    std::vector<DISPID> changed;         // IPropertyNotifySink::OnChanged, in order
    std::vector<std::wstring> selected;  // __AmbrelBox StringSelected texts, in order
    bool inPlaceActive = false;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }


    // IOleWindow, IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override {
        *w = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
        inPlaceActive = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                               LPRECT pos, LPRECT clip,
                                               LPOLEINPLACEFRAMEINFO) override {
        *frame = nullptr;
        *doc = nullptr;
        *pos = position;
        *clip = position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        inPlaceActive = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IDispatch: the ambient properties, and the __AmbrelBox event sink.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO*, UINT*) override;

    // IPropertyNotifySink
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override {
        changed.push_back(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }

private:
    HWND window_;
};

// A property bag that stores every VARIANT it is given, as given.
class TestPropertyBag final : public IPropertyBag {
public:
    ~TestPropertyBag();
    std::map<std::wstring, VARIANT> values;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override;
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override;
};

// Delivers waiting messages a few times over, with a pause for paints to be queued.
void PumpMessages();

// The control's display child (class "AmbrelBoxDisplay") inside a control window.
HWND DisplayWindowOf(HWND control);

// The part of a control's client area left of its scroll bar, which lies over the
// display's right edge.
RECT TextArea(HWND display);
// A window's client area as shown, once waiting paints are done.
ambrel::test::Pixels Screen(HWND window);
// The pixels of `area` in a picture, row by row.
std::vector<uint32_t> PixelsIn(const ambrel::test::Pixels& p, const RECT& area);

// The face name a standard font reports for a requested name: Wine's font realises the
// name, and a face that is not installed reads as its substitute.
std::wstring RealizedFontName(const wchar_t* requested);

// A control from the module's factory, sited in `site` and activated in place.
ComPtr<IAmbrelBox> CreateSitedControl(TestSite& site);

}  // namespace ambrel::package::test
