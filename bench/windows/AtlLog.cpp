// The registered control as a container of this program's bitness hosts it: Wine's ATL
// (window class AtlAxWin from atl.dll) creates it by ProgID, sites and activates it in
// place, and every line goes in through its IDispatch as a late-binding host sends it
// (a BSTR made for the call). ./ambrel bench registers the module of each bitness with
// that bitness's regsvr32 before the run; without it this log is left out.
#include <ole2.h>

#include <cstdio>
#include <string>

#include "LogViews.h"

namespace ambrel::bench {
namespace {

class AtlLog final : public LogView {
public:
    AtlLog(const ViewSpec& view, int limit) : LogView(view, limit) {
        HMODULE atl = LoadLibraryW(L"atl.dll");
        auto init = reinterpret_cast<BOOL(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
        auto control = reinterpret_cast<HRESULT(WINAPI*)(HWND, IUnknown**)>(
            reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
        // Wine's AtlAxWinInit fails once its window class is registered: call it once.
        static const bool initialised = init && init();
        if (!initialised || !control) return;
        ax_ = CreateWindowExW(0, L"AtlAxWin", L"Ambrel.AmbrelBox", WS_CHILD | WS_VISIBLE, 0, 0, view.widthPx,
                              view.heightPx, frame_, nullptr, GetModuleHandleW(nullptr), nullptr);
        IUnknown* unknown = nullptr;
        if (!ax_ || FAILED(control(ax_, &unknown)) || !unknown) return;
        unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch_));
        unknown->Release();
        if (!dispatch_ || !Id(L"AddLine", addLine_) || !Id(L"LockDisplay", lockDisplay_)) return;
        DISPID numLines = 0;
        if (!Id(L"NumLines", numLines)) return;
        VARIANT n;
        V_VT(&n) = VT_I4;
        V_I4(&n) = limit;
        ready_ = Put(numLines, n);
    }
    ~AtlLog() override {
        if (dispatch_) dispatch_->Release();
        if (ax_) DestroyWindow(ax_);
    }

    bool Ready() const { return ready_; }

    std::wstring Name() const override { return L"AmbrelBox in ATL"; }

    void Prefill(const std::vector<std::u16string>& lines) override {
        // Under LockDisplay, the way a host loads a history at once: one drawing at the end.
        VARIANT on;
        V_VT(&on) = VT_BOOL;
        V_BOOL(&on) = VARIANT_TRUE;
        Put(lockDisplay_, on);
        for (const auto& line : lines) Add(line);
        V_BOOL(&on) = VARIANT_FALSE;
        Put(lockDisplay_, on);
    }

    void Add(const std::u16string& line) override {
        VARIANT arg;
        V_VT(&arg) = VT_BSTR;
        V_BSTR(&arg) = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(line.data()),
                                         static_cast<UINT>(line.size()));
        DISPPARAMS params = {&arg, nullptr, 1, 0};
        const HRESULT hr = dispatch_->Invoke(addLine_, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr,
                                             nullptr, nullptr);
        if (FAILED(hr) && SUCCEEDED(failed_)) failed_ = hr;
        VariantClear(&arg);
    }

    void Resize(int widthPx, int heightPx) override {
        ResizeFrame(widthPx, heightPx);
        SetWindowPos(ax_, nullptr, 0, 0, widthPx, heightPx, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawWindow(frame_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    std::wstring Check() override {
        if (SUCCEEDED(failed_)) return {};
        wchar_t text[64];
        std::swprintf(text, 64, L"a call failed with 0x%08lx", static_cast<unsigned long>(failed_));
        return text;
    }

private:
    bool Id(const wchar_t* name, DISPID& id) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        return SUCCEEDED(dispatch_->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    }
    // A plain property put, as scripts assign (LockDisplay's by-reference put included).
    bool Put(DISPID id, VARIANT& value) {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {&value, &named, 1, 1};
        const HRESULT hr = dispatch_->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                                             nullptr);
        if (FAILED(hr) && SUCCEEDED(failed_)) failed_ = hr;
        return SUCCEEDED(hr);
    }

    HWND ax_ = nullptr;
    IDispatch* dispatch_ = nullptr;
    DISPID addLine_ = 0;
    DISPID lockDisplay_ = 0;
    bool ready_ = false;
    HRESULT failed_ = S_OK;
};

}  // namespace

std::unique_ptr<LogView> MakeAtlLog(const ViewSpec& view, int limit) {
    auto log = std::make_unique<AtlLog>(view, limit);
    if (log->Ready()) return log;
    static bool told = false;
    if (!told) std::fprintf(stderr, "  the control is not registered for this bitness: no ATL-hosted log\n");
    told = true;
    return nullptr;
}

}  // namespace ambrel::bench
