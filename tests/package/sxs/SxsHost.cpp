// A host that uses the control registration-free: its manifest depends on the
// Ambrel.sxs assembly, which lies beside it with Ambrel.ocx, and nothing of the control
// is in the registry. Wine's ATL (AtlAxWin) creates and sites the control by ProgID and
// by class id; the host adds a line through the dispatch, drags over it with mouse
// messages and must receive StringSelected through the connection point.
// Uses only the shipped header for the control's ids. Exit code 0 when every check holds.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>
#include <ocidl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Ambrel.h"
#include "../SiteStubs.h"
#include "../../support/package/Checks.h"

namespace {

using ambrel::test::Check;
using ambrel::test::failures;

// StringFromGUID2 writes 38 characters, braces included, and a terminating null, so 40 is enough.
// The braced form serves both as a registry key name and as the window text that names a class to
// AtlAxWin.
std::wstring GuidText(const GUID& g) {
    wchar_t t[40];
    StringFromGUID2(g, t, 40);
    return t;
}

// Looks under HKEY_LOCAL_MACHINE only, in the registry view that the flag picks. A failure to open
// the key for whatever reason reads as absent.
bool KeyExists(const std::wstring& key, REGSAM view) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\" + key).c_str(), 0,
                      KEY_READ | view, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

// Empties the thread's queue five times with 20 ms after each round, at least 100 ms in all, so
// that messages which arrive as a result of earlier ones are delivered too.
void PumpMessages() {
    for (int round = 0; round < 5; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(20);
    }
}

// Records StringSelected; everything else on this dispatch is unknown.
class Sink final : public NoTypeInfo<> {
public:
    std::vector<std::wstring> selected;
    // The event interface is a dispinterface, which has IDispatch's vtable, so one pointer answers
    // all three ids. No reference is added, because the counts below are constants.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        *out = riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID___AmbrelBox
                   ? static_cast<IDispatch*>(this)
                   : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    // The sink is a local of HostByName and these counts don't keep it alive: the connection must
    // be undone before that function returns.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT*, EXCEPINFO*, UINT*) override {
        // The text must arrive by reference, as VT_BYREF | VT_BSTR. An event passing a plain
        // VT_BSTR would be refused and so missing from the record.
        if (id == DISPID_AMBRELBOX_StringSelected && (flags & DISPATCH_METHOD) &&
            params->cArgs == 1 && V_VT(&params->rgvarg[0]) == (VT_BYREF | VT_BSTR)) {
            BSTR text = *V_BSTRREF(&params->rgvarg[0]);
            // The string belongs to the caller, so a copy is kept. SysStringLen keeps embedded
            // nulls, and a null BSTR is recorded as an empty text.
            selected.emplace_back(text ? text : L"", text ? SysStringLen(text) : 0);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

// Calls the method late bound, as a script would: the name is turned into an id first, and the
// call uses the id found, not the header's constant.
HRESULT AddLine(IDispatch* box, const wchar_t* text) {
    wchar_t name[] = L"AddLine";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    HRESULT hr = box->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) return hr;
    Check(id == DISPID_AMBRELBOX_AddLine, "AddLine's dispatch id from the type library", id);
    VARIANT arg;
    // Type and value are both written before use, so VariantInit isn't needed. The argument stays
    // the caller's, and VariantClear frees the string after the call.
    V_VT(&arg) = VT_BSTR;
    V_BSTR(&arg) = SysAllocString(text);
    // One positional argument and no named ones.
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    hr = box->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    VariantClear(&arg);
    return hr;
}

// One control in ATL's window, created by `name` (a ProgID or a class id).
void HostByName(HWND parent, const wchar_t* name,
                HRESULT(WINAPI* getControl)(HWND, IUnknown**)) {
    std::printf("hosting %ls\n", name);
    // AtlAxWin reads its window text as the name of the control to host, so creating this window
    // also creates and sites the control.
    HWND ax = CreateWindowExW(0, L"AtlAxWin", name, WS_CHILD | WS_VISIBLE, 10, 10, 320, 200,
                              parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    Check(ax != nullptr, "AtlAxWin window");
    if (!ax) return;
    PumpMessages();
    IUnknown* control = nullptr;
    // The pointer comes with a reference, which is released near the end of this function.
    HRESULT hr = getControl(ax, &control);
    Check(hr == S_OK && control, "ATL created the control", hr);
    if (!control) {
        DestroyWindow(ax);
        return;
    }
    IOleWindow* window = nullptr;
    HWND controlWindow = nullptr;
    // If this query fails, controlWindow stays null and the parent check below fails with it.
    if (SUCCEEDED(control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)))) {
        window->GetWindow(&controlWindow);
        window->Release();
    }
    Check(controlWindow && GetParent(controlWindow) == ax, "activated in place in ATL's window");
    HWND display = FindWindowExW(controlWindow, nullptr, L"AmbrelBoxDisplay", nullptr);
    Check(display != nullptr, "the control's display window");

    _AmbrelBox* box = nullptr;
    hr = control->QueryInterface(IID__AmbrelBox, reinterpret_cast<void**>(&box));
    Check(hr == S_OK && box, "_AmbrelBox from the sited control", hr);
    Sink sink;
    DWORD cookie = 0;
    IConnectionPoint* point = nullptr;
    IConnectionPointContainer* cpc = nullptr;
    if (SUCCEEDED(control->QueryInterface(IID_IConnectionPointContainer,
                                          reinterpret_cast<void**>(&cpc)))) {
        cpc->FindConnectionPoint(DIID___AmbrelBox, &point);
        cpc->Release();
    }
    // The cookie stays 0 unless Advise succeeds, and the cleanup below relies on that to know
    // whether there is a connection to undo.
    Check(point && SUCCEEDED(point->Advise(&sink, &cookie)), "advised the event sink");

    if (box && display) {
        Check(AddLine(box, L"drag me") == S_OK, "AddLine through the dispatch");
        long lines = 0;
        Check(box->get_NumLines(&lines) == S_OK && lines == 20, "NumLines through the vtable",
              lines);
        RECT r{};
        GetClientRect(display, &r);
        // With a client height of 200, y is 196, four pixels above the lower edge.
        const int y = r.bottom - 4;  // the bottom row, where the newest line is
        // SendMessageW returns only when the display has handled the message, so the steps run
        // strictly in order. In a client area 300 wide the drag goes from x = 0 through 150 to
        // 299, the last pixel inside. The release passes 0 for the keys, since the button is up by
        // then.
        SendMessageW(display, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, y));
        SendMessageW(display, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right / 2, y));
        SendMessageW(display, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right - 1, y));
        SendMessageW(display, WM_LBUTTONUP, 0, MAKELPARAM(r.right - 1, y));
        PumpMessages();
        // Comparing the whole vector checks count and text together: a second event, or only part
        // of the line, fails.
        Check(sink.selected == std::vector<std::wstring>{L"drag me"},
              "StringSelected received once with the dragged line",
              static_cast<long>(sink.selected.size()));
    }
    if (point) {
        // Must come before the sink goes out of scope, or the control would be left with a pointer
        // to a dead stack object.
        if (cookie) point->Unadvise(cookie);
        point->Release();
    }
    if (box) box->Release();
    control->Release();
    // The references taken here are given back first, so that none of them keeps the control alive
    // past its window.
    DestroyWindow(ax);
    PumpMessages();
}

}  // namespace

int main() {
    CoInitialize(nullptr);
    const std::wstring clsid = GuidText(CLSID_AmbrelBox);

    // Nothing of the control is registered, in either registry view.
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        // This has to hold before the checks below mean anything: with the class registered, they
        // could succeed through the registry and say nothing about the manifest.
        Check(!KeyExists(L"CLSID\\" + clsid, view), "the class is not registered");
        Check(!KeyExists(AMBREL_PROGID, view), "the ProgID is not registered");
        Check(!KeyExists(L"TypeLib\\" + GuidText(LIBID_Ambrel), view),
              "the type library is not registered");
    }

    // The activation context answers what the registry would. Wine's ProgID redirection
    // hands out an alias class id of the context's own making: what counts is that it
    // creates this class from this module.
    for (const wchar_t* progId : {AMBREL_PROGID, AMBREL_PROGID_VERSIONED}) {
        CLSID found{};
        HRESULT hr = CLSIDFromProgID(progId, &found);
        Check(hr == S_OK, "CLSIDFromProgID finds the ProgID", hr);
        IPersist* persist = nullptr;
        // IPersist is enough here, because GetClassID tells the real class of the object whatever
        // id it was created by.
        hr = CoCreateInstance(found, nullptr, CLSCTX_INPROC_SERVER, IID_IPersist,
                              reinterpret_cast<void**>(&persist));
        Check(hr == S_OK && persist, "the ProgID's class id creates an object", hr);
        CLSID created{};
        if (persist) {
            persist->GetClassID(&created);
            persist->Release();
        }
        Check(created == CLSID_AmbrelBox, "and that object is an AmbrelBox");
    }
    DWORD misc = 0;
    HRESULT hr = OleRegGetMiscStatus(CLSID_AmbrelBox, DVASPECT_CONTENT, &misc);
    Check(hr == S_OK && misc == AMBREL_MISCSTATUS, "the manifest's miscStatus", misc);
    ITypeLib* lib = nullptr;
    hr = LoadRegTypeLib(LIBID_Ambrel, AMBREL_TYPELIB_MAJOR, AMBREL_TYPELIB_MINOR, 0, &lib);
    Check(hr == S_OK && lib, "the type library through the manifest", hr);
    if (lib) lib->Release();

    // Created by class id, too.
    IUnknown* direct = nullptr;
    hr = CoCreateInstance(CLSID_AmbrelBox, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                          reinterpret_cast<void**>(&direct));
    Check(hr == S_OK && direct, "CoCreateInstance by class id", hr);
    if (direct) direct->Release();

    HMODULE atl = LoadLibraryW(L"atl.dll");
    // GetProcAddress returns a generic function pointer, so each result is cast through void* to
    // its real signature.
    auto init = reinterpret_cast<BOOL(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    auto getControl = reinterpret_cast<HRESULT(WINAPI*)(HWND, IUnknown**)>(
        reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
    // The init call registers the AtlAxWin window class, so it must run before HostByName creates
    // a window of that class.
    Check(init && getControl && init(), "Wine's ATL");
    if (init && getControl) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AmbrelSxsHostForm";
        // A class brush may be a system colour index plus one, which needs no brush object to
        // free.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        RegisterClassW(&wc);
        HWND form = CreateWindowExW(0, wc.lpszClassName, L"Ambrel side-by-side host",
                                    WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                    nullptr, wc.hInstance, nullptr);
        Check(form != nullptr, "the host's form");
        // Each call destroys its own window, so the second run starts with a fresh control, again
        // with a NumLines of 20 and no earlier line.
        HostByName(form, AMBREL_PROGID, getControl);
        HostByName(form, clsid.c_str(), getControl);
        DestroyWindow(form);
    }
    // The window procedure of AtlAxWin lies in this module, so its windows must be gone before it
    // is unloaded.
    if (atl) FreeLibrary(atl);
    // Comes after the last interface pointer is released, since COM may unload the control's
    // module here.
    CoUninitialize();
    return ambrel::test::ChecksExitCode();
}
