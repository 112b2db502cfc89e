#include "host/win32/com/ComError.h"

#include "host/win32/ComPtr.h"

namespace ambrel::win32 {

HRESULT SetComError(REFIID iid, HRESULT hr, const char* description) noexcept {
    ComPtr<ICreateErrorInfo> create;
    if (FAILED(CreateErrorInfo(create.Out()))) return hr;
    // Sized by the system's own count, so a full heap leaves the error without its text
    // rather than ending the process inside a noexcept entry.
    const int n = MultiByteToWideChar(CP_UTF8, 0, description, -1, nullptr, 0);
    if (n <= 0) return hr;
    BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(n - 1));
    if (!text) return hr;
    MultiByteToWideChar(CP_UTF8, 0, description, -1, text, n);
    wchar_t source[] = L"Ambrel";
    create->SetGUID(iid);
    create->SetSource(source);
    create->SetDescription(text);
    SysFreeString(text);
    ComPtr<IErrorInfo> info = create.As<IErrorInfo>(IID_IErrorInfo);
    SetErrorInfo(0, info.Get());
    return hr;
}

HRESULT CaughtHResult() noexcept {
    return static_cast<HRESULT>(host::CaughtError().HResult());
}

HRESULT CaughtHResult(REFIID iid) noexcept {
    const host::RuntimeError e = host::CaughtError();
    return SetComError(iid, static_cast<HRESULT>(e.HResult()), e.what());
}

}  // namespace ambrel::win32
