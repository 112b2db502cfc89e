/*
 * Turns a UTF-8 description into a COM error object for the calling thread and passes the caller's
 * HRESULT back unchanged, even when no error object can be created.
 */
#include "package/ComError.h"

#include "host/win32/ComPtr.h"

namespace ambrel::package {

HRESULT SetComError(REFIID iid, HRESULT hr, const std::string& description) noexcept {
    win32::ComPtr<ICreateErrorInfo> create;
    if (FAILED(CreateErrorInfo(create.Out()))) return hr;
    // UTF-8 never yields more UTF-16 units than it has bytes, so size + 1 also holds the
    // terminator; "abc" gives n = 4, trimmed to 3.
    std::wstring text(description.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, description.c_str(), -1, text.data(),
                                      static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    wchar_t source[] = L"Ambrel";
    create->SetGUID(iid);
    create->SetSource(source);
    create->SetDescription(text.data());
    win32::ComPtr<IErrorInfo> info = create.As<IErrorInfo>(IID_IErrorInfo);
    SetErrorInfo(0, info.Get());
    return hr;
}

}  // namespace ambrel::package
