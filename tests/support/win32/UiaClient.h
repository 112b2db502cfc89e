// The client side of the system's UI Automation core for tests, declared here as the
// run time declares the provider side (the platform's header does not compile as C++),
// loaded at run time. A client calls from a thread of its own while the control's thread
// pumps: RunClient does both.
#pragma once
#include <windows.h>
#include <uiautomationcore.h>
#include <uiautomationclient.h>

#include <functional>
#include <string>
#include <thread>

namespace ambrel::test {

using HUiaNode = void*;
struct UiaConditionDecl {
    int conditionType;  // 0: true
};
struct UiaCacheRequestDecl {
    UiaConditionDecl* viewCondition;
    int scope;  // 1: the element itself
    PROPERTYID* properties;
    int propertyCount;
    PATTERNID* patterns;
    int patternCount;
    int elementMode;  // 1: full
};
struct UiaClient {
    HRESULT(WINAPI* NodeFromHandle)(HWND, HUiaNode*) = nullptr;
    HRESULT(WINAPI* GetPropertyValue)(HUiaNode, PROPERTYID, VARIANT*) = nullptr;
    HRESULT(WINAPI* Navigate)(HUiaNode, NavigateDirection, UiaConditionDecl*, UiaCacheRequestDecl*,
                              SAFEARRAY**, BSTR*) = nullptr;
    HRESULT(WINAPI* NodeFromVariant)(VARIANT*, HUiaNode*) = nullptr;
    BOOL(WINAPI* NodeRelease)(HUiaNode) = nullptr;

    UiaClient() {
        const HMODULE m = LoadLibraryW(L"uiautomationcore.dll");
        if (!m) return;
        Take(m, "UiaNodeFromHandle", NodeFromHandle);
        Take(m, "UiaGetPropertyValue", GetPropertyValue);
        Take(m, "UiaNavigate", Navigate);
        Take(m, "UiaHUiaNodeFromVariant", NodeFromVariant);
        Take(m, "UiaNodeRelease", NodeRelease);
    }
    template <typename Fn>
    static void Take(HMODULE m, const char* name, Fn& fn) {
        fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name)));
    }
    bool Usable() const { return NodeFromHandle && GetPropertyValue && Navigate && NodeFromVariant && NodeRelease; }

    LONG Long(HUiaNode node, PROPERTYID id) const {
        VARIANT v;
        VariantInit(&v);
        if (FAILED(GetPropertyValue(node, id, &v)) || v.vt != VT_I4) return -1;
        return v.lVal;
    }
    std::wstring Name(HUiaNode node) const {
        VARIANT v;
        VariantInit(&v);
        GetPropertyValue(node, UIA_NamePropertyId, &v);
        std::wstring s = v.vt == VT_BSTR ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L"(none)";
        VariantClear(&v);
        return s;
    }
    // The node the core's navigation reaches, nullptr for none.
    HUiaNode Go(HUiaNode from, NavigateDirection direction) const {
        UiaConditionDecl always{0};
        PROPERTYID wanted = UIA_NamePropertyId;
        UiaCacheRequestDecl request{&always, 1, &wanted, 1, nullptr, 0, 1};
        SAFEARRAY* data = nullptr;
        BSTR tree = nullptr;
        HUiaNode to = nullptr;
        if (SUCCEEDED(Navigate(from, direction, &always, &request, &data, &tree)) && data) {
            LONG at[2] = {0, 0};
            VARIANT v;
            VariantInit(&v);
            if (SUCCEEDED(SafeArrayGetElement(data, at, &v))) NodeFromVariant(&v, &to);
            SafeArrayDestroy(data);
        }
        SysFreeString(tree);
        return to;
    }
};


// Runs client on a thread of its own (in the multithreaded apartment) while this thread
// delivers its messages, until the client returns (or 20 s have passed).
inline void RunClient(const std::function<void()>& client) {
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread reader([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        client();
        CoUninitialize();
        SetEvent(done);
    });
    const ULONGLONG giveUp = GetTickCount64() + 20000;
    while (MsgWaitForMultipleObjects(1, &done, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0 &&
           GetTickCount64() < giveUp) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    reader.join();
    CloseHandle(done);
}

}  // namespace ambrel::test
