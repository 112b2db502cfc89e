/*
 * Wraps an OLE standard font object: attributes go through its IDispatch, and the GDI font for
 * drawing comes from its IFont. Both pointers lead to the same object, so a put made through one
 * shows in the next Handle() taken from the other. A failed creation, get or put is passed on
 * through RaiseFromHResult.
 */
#include "host/win32/OleStdFont.h"

#include "host/win32/ComVariant.h"
#include "host/win32/GdiObjects.h"

namespace ambrel::win32 {

std::shared_ptr<OleStdFont> OleStdFont::CreateDefault() {
    // lpstrName is a pointer to non-const characters, so the name sits in a local array instead of
    // being a literal.
    wchar_t name[] = L"MS Sans Serif";
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = name;
    desc.cySize.int64 = 82500;  // 8.25 points, in currency units of 1/10,000
    desc.sWeight = FW_NORMAL;
    desc.sCharset = ANSI_CHARSET;
    ComPtr<IFont> font;
    const HRESULT hr =
        OleCreateFontIndirect(&desc, IID_IFont, reinterpret_cast<void**>(font.Out()));
    if (FAILED(hr)) RaiseFromHResult(hr, "Cannot create the standard font");
    return std::make_shared<OleStdFont>(std::move(font));
}

OleStdFont::OleStdFont(ComPtr<IFont> font)
    : font_(std::move(font)), dispatch_(font_.As<IDispatch>(IID_IDispatch)) {
    if (!dispatch_) RaiseFromHResult(E_NOINTERFACE, "The font object has no IDispatch");
    // Counted only after the check above: a constructor that raises runs no destructor, so an
    // earlier increment would never be taken back.
    ++detail::liveFonts;
}

OleStdFont::~OleStdFont() { --detail::liveFonts; }

host::Variant OleStdFont::GetProperty(int32_t dispId) {
    DISPPARAMS none{};
    ComVariant result;
    const HRESULT hr = dispatch_->Invoke(dispId, IID_NULL, LOCALE_USER_DEFAULT,
                                         DISPATCH_PROPERTYGET, &none, result.Get(), nullptr,
                                         nullptr);
    if (FAILED(hr)) RaiseFromHResult(hr, "Font property get failed");
    return FromComVariant(*result.Get());
}

void OleStdFont::PutProperty(int32_t dispId, const host::Variant& value) {
    // The keeper is told even when the put then fails, because the outcome is not known yet.
    if (beforeChange_) beforeChange_();
    ComVariant arg(value);
    // Automation expects the new value of a property put as a named argument with this id.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{};
    params.rgvarg = arg.Get();
    params.cArgs = 1;
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
    const HRESULT hr = dispatch_->Invoke(dispId, IID_NULL, LOCALE_USER_DEFAULT,
                                         DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                                         nullptr);
    if (FAILED(hr)) RaiseFromHResult(hr, "Font property put failed");
}

HFONT OleStdFont::Handle() const {
    HFONT h = nullptr;
    font_->get_hFont(&h);
    return h;
}

}  // namespace ambrel::win32
