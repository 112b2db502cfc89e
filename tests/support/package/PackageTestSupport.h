// Helpers shared by the tests of Ambrel.ocx under Wine.
#pragma once
#include <windows.h>
#include <ole2.h>

#include <string>

#include "host/win32/ComPtr.h"

namespace ambrel::package::test {

using win32::ComPtr;

// A void** out slot of a ComPtr, for QueryInterface-style calls.
template <typename T>
void** OutVoid(ComPtr<T>& p) {
    return reinterpret_cast<void**>(p.Out());
}

// Ambrel.ocx, built beside the test program.
std::wstring ModulePath();

// The module loaded into this process (once; it stays loaded).
HMODULE Module();

// Runs a command line (a program on the Wine path, e.g. regsvr32) and returns its exit
// code, or -1 when it could not be started or did not end within two minutes.
DWORD RunProcess(const std::wstring& commandLine);

// "regsvr32.exe <options> <the module>": the regsvr32 of this process's bitness.
std::wstring Regsvr32(const wchar_t* options);

// Calls one of the module's exports by name.
HRESULT CallExport(const char* name);

const GUID& ControlClsid();

// The form's loop, as a dialog-style host runs it: every queued message, the dialog's
// own keys (Tab, Shift+Tab) through IsDialogMessage.
void DialogLoop(HWND form);

// A key pressed and released on the focused window, through the form's loop; shift
// holds Shift meanwhile.
void PressKey(HWND form, UINT vk, bool shift = false);

// A fresh AmbrelBox from the module's own class factory (no registration needed).
template <typename T>
ComPtr<T> CreateControl(REFIID iid) {
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    auto get = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(Module(), "DllGetClassObject")));
    ComPtr<IClassFactory> factory;
    ComPtr<T> out;
    if (get && SUCCEEDED(get(ControlClsid(), IID_IClassFactory, OutVoid(factory))))
        factory->CreateInstance(nullptr, iid, OutVoid(out));
    return out;
}

// COM initialised (apartment) for the life of a test.
struct ComApartment {
    ComApartment() { CoInitialize(nullptr); }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

// A BSTR with one owner.
class Bstr {
public:
    explicit Bstr(const wchar_t* s = nullptr) : b_(s ? SysAllocString(s) : nullptr) {}
    ~Bstr() { SysFreeString(b_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR Get() const { return b_; }
    BSTR* Out() {
        SysFreeString(b_);
        b_ = nullptr;
        return &b_;
    }
    std::wstring Str() const { return b_ ? std::wstring(b_, SysStringLen(b_)) : std::wstring(); }

private:
    BSTR b_;
};

}  // namespace ambrel::package::test
