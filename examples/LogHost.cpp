// A small host program written against the shipped header alone, as a host developer
// would: it sites the registered control "Ambrel.AmbrelBox" in a container window (the
// system's ATL container, AtlAxWin from atl.dll), sets its members through the vtable,
// adds lines, adds a burst under LockDisplay, connects StringSelected through the
// control's connection point and drags across the newest row to see it fire.
//
//   regsvr32 Ambrel.ocx
//   x86_64-w64-mingw32-g++ -I<dist>/include LogHost.cpp -lole32 -loleaut32 -luuid
//
// Exit code 0 only when every check held; each failed check prints a line.
#include "Ambrel.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        ++failures;
        std::printf("FAILED: %s\n", what);
    }
}

// The event sink: a plain IDispatch advised on the control's event interface. The
// control raises StringSelected (its only event) with one by-reference string argument.
class SelectionSink final : public IDispatch {
public:
    std::wstring text;
    int raised = 0;
    VARTYPE argType = VT_EMPTY;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID___AmbrelBox) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on main's stack: the count only has to satisfy the protocol.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                     EXCEPINFO*, UINT*) override {
        if (id != DISPID_AMBRELBOX_StringSelected || !params || params->cArgs != 1) return S_OK;
        const VARIANT& arg = params->rgvarg[0];
        argType = V_VT(&arg);
        if (argType == (VT_BSTR | VT_BYREF) && *V_BSTRREF(&arg))
            text.assign(*V_BSTRREF(&arg), SysStringLen(*V_BSTRREF(&arg)));
        ++raised;
        return S_OK;
    }

private:
    ULONG refs_ = 1;
};

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void AddLine(_AmbrelBox* box, const wchar_t* text) {
    // Every argument goes by reference: AddLine takes a BSTR*.
    BSTR line = SysAllocString(text);
    Check(box->AddLine(&line) == S_OK, "AddLine");
    SysFreeString(line);
}

void SetLock(_AmbrelBox* box, bool on) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = on ? VARIANT_TRUE : VARIANT_FALSE;
    Check(box->putref_LockDisplay(&v) == S_OK, "putref_LockDisplay");
}

// The scroll bar's range ends at the number of lines held less one.
int LinesHeld(HWND controlWindow) {
    int low = 0, high = -1;
    GetScrollRange(FindWindowExW(controlWindow, nullptr, L"SCROLLBAR", nullptr), SB_CTL, &low, &high);
    return high + 1;
}

void Run(HWND form) {
    using InitProc = BOOL(WINAPI*)();
    using GetControlProc = HRESULT(WINAPI*)(HWND, IUnknown**);
    HMODULE atl = LoadLibraryW(L"atl.dll");
    auto init = atl ? reinterpret_cast<InitProc>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")))
                    : nullptr;
    auto getControl = atl ? reinterpret_cast<GetControlProc>(
                                reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")))
                          : nullptr;
    Check(init && getControl && init(), "the ATL container window (atl.dll)");
    if (!init || !getControl) return;

    // The container creates the control by its ProgID, sites it and activates it in place.
    HWND site = CreateWindowExW(0, L"AtlAxWin", L"Ambrel.AmbrelBox", WS_CHILD | WS_VISIBLE, 10, 10,
                                400, 240, form, nullptr, GetModuleHandleW(nullptr), nullptr);
    IUnknown* control = nullptr;
    Check(site && getControl(site, &control) == S_OK && control,
          "the container created Ambrel.AmbrelBox (is Ambrel.ocx registered?)");
    if (!control) return;
    Pump();

    _AmbrelBox* box = nullptr;
    control->QueryInterface(IID__AmbrelBox, reinterpret_cast<void**>(&box));
    IOleWindow* window = nullptr;
    control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window));
    HWND controlWindow = nullptr;
    if (window) window->GetWindow(&controlWindow);
    const HWND display = FindWindowExW(controlWindow, nullptr, L"AmbrelBoxDisplay", nullptr);
    Check(box && display, "the control's interface and its display window");
    if (!box || !display) return;

    // A put writes the stored value back into the caller's variable.
    long keep = -5;
    Check(box->put_NumLines(&keep) == S_OK && keep == 1, "NumLines -5 is stored as 1, and says so");
    keep = 100;
    box->put_NumLines(&keep);
    OLE_COLOR fore = 0x00804000;  // dark teal; a value with the top bit set is a system colour
    Check(box->put_ForeColor(&fore) == S_OK, "put_ForeColor");
    OLE_COLOR readBack = 0;
    Check(box->get_ForeColor(&readBack) == S_OK && readBack == 0x00804000, "ForeColor reads back");

    // StringSelected through the connection point of the event interface.
    SelectionSink sink;
    IConnectionPointContainer* points = nullptr;
    IConnectionPoint* point = nullptr;
    DWORD cookie = 0;
    control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points));
    Check(points && points->FindConnectionPoint(DIID___AmbrelBox, &point) == S_OK &&
              point->Advise(&sink, &cookie) == S_OK,
          "Advise on the event interface");

    AddLine(box, L"service started");
    AddLine(box, L"listening on port 8080");
    Check(LinesHeld(controlWindow) == 2, "two lines held");

    // A burst: while the lock is set lines only queue; clearing it shows them in one drawing.
    SetLock(box, true);
    VARIANT_BOOL locked = VARIANT_FALSE;
    Check(box->get_LockDisplay(&locked) == S_OK && locked == VARIANT_TRUE, "LockDisplay is set");
    wchar_t text[64];
    for (int i = 1; i <= 50; ++i) {
        std::swprintf(text, 64, L"request %d served", i);
        AddLine(box, text);
    }
    Check(LinesHeld(controlWindow) == 2, "the burst waits while the lock is set");
    SetLock(box, false);
    Check(LinesHeld(controlWindow) == 52, "the burst is in once the lock is cleared");
    Pump();

    // A left-button drag along the bottom row (the newest line) selects it; the release
    // raises StringSelected with the selected text.
    RECT r{};
    GetClientRect(display, &r);
    const int y = r.bottom - 4;
    SendMessageW(display, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, y));
    SendMessageW(display, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right / 2, y));
    SendMessageW(display, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, y));
    Pump();
    Check(sink.raised == 1, "StringSelected was raised once");
    Check(sink.argType == (VT_BSTR | VT_BYREF), "its argument is a by-reference string");
    Check(sink.text == L"request 50 served", "it carries the newest line");
    std::printf("StringSelected: \"%ls\"\n", sink.text.c_str());

    if (point) {
        point->Unadvise(cookie);
        point->Release();
    }
    if (points) points->Release();
    window->Release();
    box->Release();
    control->Release();
    DestroyWindow(site);
    Pump();
}

}  // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"AmbrelLogHostForm";
    RegisterClassW(&wc);
    HWND form = CreateWindowExW(0, wc.lpszClassName, L"AmbrelBox host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                40, 40, 440, 300, nullptr, nullptr, wc.hInstance, nullptr);
    Run(form);
    DestroyWindow(form);
    CoUninitialize();
    std::printf(failures ? "%d check(s) failed\n" : "every check held\n", failures);
    return failures ? 1 : 0;
}
