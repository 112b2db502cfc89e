#include "TestContainer.h"

#include <olectl.h>

#include "package/Identities.h"
#include "package/Members.h"

namespace ambrel::package::test {

HRESULT TestSite::QueryInterface(REFIID riid, void** out) {
    *out = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IDispatch || riid == kDiidAmbrelBoxEvents)
        *out = static_cast<IDispatch*>(this);
    else if (riid == IID_IPropertyNotifySink)
        *out = static_cast<IPropertyNotifySink*>(this);
    return *out ? S_OK : E_NOINTERFACE;
}

HRESULT TestSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO*, UINT*) {
    if (id == DISPID_AMBIENT_USERMODE && (flags & DISPATCH_PROPERTYGET)) {
        if (!result) return E_POINTER;
        V_VT(result) = VT_BOOL;
        V_BOOL(result) = userMode;
        return S_OK;
    }
    if (id == kDispStringSelected && (flags & DISPATCH_METHOD) && params->cArgs == 1 &&
        V_VT(&params->rgvarg[0]) == (VT_BYREF | VT_BSTR)) {
        BSTR text = *V_BSTRREF(&params->rgvarg[0]);
        selected.emplace_back(text ? text : L"", text ? SysStringLen(text) : 0);
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

TestPropertyBag::~TestPropertyBag() {
    for (auto& [name, v] : values) VariantClear(&v);
}

HRESULT TestPropertyBag::QueryInterface(REFIID riid, void** out) {
    *out = riid == IID_IUnknown || riid == IID_IPropertyBag ? static_cast<IPropertyBag*>(this)
                                                             : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
}

HRESULT TestPropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    auto it = values.find(name);
    if (it == values.end()) return E_INVALIDARG;
    return VariantCopy(value, &it->second);
}

HRESULT TestPropertyBag::Write(LPCOLESTR name, VARIANT* value) {
    VARIANT copy;
    VariantInit(&copy);
    const HRESULT hr = VariantCopy(&copy, value);
    if (FAILED(hr)) return hr;
    auto [it, fresh] = values.try_emplace(name, copy);
    if (!fresh) {
        VariantClear(&it->second);
        it->second = copy;
    }
    return S_OK;
}

namespace {
constexpr wchar_t kContainerClass[] = L"AmbrelTestContainer";
}

ContainerWindow::ContainerWindow(int width, int height) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kContainerClass;
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(WS_EX_TOPMOST, kContainerClass, L"container",
                            WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                            nullptr, nullptr, wc.hInstance, nullptr);
    PumpMessages();
}

ContainerWindow::~ContainerWindow() { DestroyWindow(hwnd_); }

void PumpMessages() {
    for (int round = 0; round < 3; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(20);
    }
}

HWND DisplayWindowOf(HWND control) {
    return FindWindowExW(control, nullptr, L"AmbrelBoxDisplay", nullptr);
}

int Capture::CountNot(DWORD background) const {
    int n = 0;
    for (DWORD p : pixels) n += p != background;
    return n;
}

Capture Capture::TextArea() const {
    Capture c;
    c.width = width - GetSystemMetrics(SM_CXVSCROLL);
    c.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < c.width; ++x) c.pixels.push_back(At(x, y));
    return c;
}

std::wstring RealizedFontName(const wchar_t* requested) {
    std::wstring name = requested;
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = name.data();
    desc.cySize.int64 = 82500;
    desc.sWeight = FW_NORMAL;
    ComPtr<IFont> font;
    if (FAILED(OleCreateFontIndirect(&desc, IID_IFont, OutVoid(font)))) return {};
    Bstr got;
    font->get_Name(got.Out());
    return got.Str();
}

DWORD Rgb(COLORREF c) {
    return (static_cast<DWORD>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

Capture CaptureDc(HDC source, int width, int height) {
    Capture c;
    c.width = width;
    c.height = height;
    c.pixels.assign(static_cast<size_t>(width) * height, 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const DWORD*>(bits);
    for (size_t i = 0; i < c.pixels.size(); ++i) c.pixels[i] = p[i] & 0x00FFFFFF;
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    return c;
}

Capture CaptureWindow(HWND hwnd) {
    PumpMessages();
    RECT r{};
    GetClientRect(hwnd, &r);
    HDC dc = GetDC(hwnd);
    Capture c = CaptureDc(dc, r.right, r.bottom);
    ReleaseDC(hwnd, dc);
    return c;
}

ComPtr<IAmbrelBox> CreateSitedControl(TestSite& site) {
    ComPtr<IAmbrelBox> box = CreateControl<IAmbrelBox>(kIidAmbrelBox);
    ComPtr<IOleObject> ole = box.As<IOleObject>(IID_IOleObject);
    if (!ole) return {};
    ole->SetClientSite(&site);
    HWND parent = nullptr;
    site.GetWindow(&parent);
    if (FAILED(ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, parent, &site.position)))
        return {};
    PumpMessages();
    return box;
}

}  // namespace ambrel::package::test
