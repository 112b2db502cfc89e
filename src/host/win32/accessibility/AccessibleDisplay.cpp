#include "host/win32/accessibility/AccessibleDisplay.h"

#include <string>

#include "host/win32/Input.h"
#include "host/win32/com/Bstr.h"
#include "host/win32/com/ComError.h"
#include "host/win32/com/ObjectCount.h"

namespace ambrel::win32 {

namespace {

void SetEmpty(VARIANT* v) {
    if (v) VariantInit(v);
}

void SetLong(VARIANT* v, LONG value) {
    VariantInit(v);
    v->vt = VT_I4;
    v->lVal = value;
}

}  // namespace

AccessibleDisplay::AccessibleDisplay(host::AccessibleList& list, const TwipScale& scale, HWND window)
    : list_(&list), scale_(&scale), window_(window) {
    CountObjectMade();
}

AccessibleDisplay::~AccessibleDisplay() {
    CountObjectGone();
}

void AccessibleDisplay::Disconnect() noexcept {
    if (!list_) return;
    list_ = nullptr;
    scale_ = nullptr;
    window_ = nullptr;
    // Stubs of clients in other processes let go of their references now; a client in
    // this apartment holds the object itself and gets RPC_E_DISCONNECTED from it.
    AddRef();
    CoDisconnectObject(static_cast<IAccessible*>(this), 0);
    Release();
}

HRESULT AccessibleDisplay::GetTypeInfoCount(UINT* count) noexcept {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT AccessibleDisplay::GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT AccessibleDisplay::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept {
    return E_NOTIMPL;
}

HRESULT AccessibleDisplay::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                  UINT*) noexcept {
    return E_NOTIMPL;
}

HRESULT AccessibleDisplay::ChildOf(const VARIANT& v, LONG& id) const noexcept {
    if (!list_) return RPC_E_DISCONNECTED;
    LONG value;
    switch (v.vt) {
        case VT_I4: value = v.lVal; break;
        case VT_I2: value = v.iVal; break;
        case VT_EMPTY: value = CHILDID_SELF; break;
        default: return E_INVALIDARG;
    }
    if (value < CHILDID_SELF) return E_INVALIDARG;
    try {
        if (value > list_->ChildCount()) return E_INVALIDARG;
    } catch (...) {
        return CaughtHResult();
    }
    id = value;
    return S_OK;
}

HRESULT AccessibleDisplay::NoSuchMember(const VARIANT& child, BSTR* out) const noexcept {
    if (out) *out = nullptr;
    LONG id = 0;
    const HRESULT hr = ChildOf(child, id);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleDisplay::get_accParent(IDispatch** parent) noexcept {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!list_) return RPC_E_DISCONNECTED;
    return CreateStdAccessibleObject(window_, OBJID_WINDOW, IID_IDispatch,
                                     reinterpret_cast<void**>(parent));
}

HRESULT AccessibleDisplay::get_accChildCount(LONG* count) noexcept {
    if (!count) return E_POINTER;
    *count = 0;
    if (!list_) return RPC_E_DISCONNECTED;
    try {
        *count = list_->ChildCount();
        return S_OK;
    } catch (...) {
        return CaughtHResult();
    }
}

HRESULT AccessibleDisplay::get_accChild(VARIANT child, IDispatch** object) noexcept {
    if (!object) return E_POINTER;
    *object = nullptr;
    LONG id = 0;
    if (const HRESULT hr = ChildOf(child, id); FAILED(hr)) return hr;
    return id == CHILDID_SELF ? E_INVALIDARG : S_FALSE;  // lines are simple elements
}

HRESULT AccessibleDisplay::get_accName(VARIANT child, BSTR* name) noexcept {
    if (!name) return E_POINTER;
    *name = nullptr;
    LONG id = 0;
    if (const HRESULT hr = ChildOf(child, id); FAILED(hr)) return hr;
    if (id == CHILDID_SELF) return S_FALSE;  // the container's label names the list
    try {
        const std::u16string text = list_->ChildName(id);
        *name = MakeBstr(text);
        return S_OK;
    } catch (...) {
        return CaughtHResult();
    }
}

HRESULT AccessibleDisplay::get_accValue(VARIANT child, BSTR* value) noexcept {
    return NoSuchMember(child, value);
}

HRESULT AccessibleDisplay::get_accDescription(VARIANT child, BSTR* text) noexcept {
    return NoSuchMember(child, text);
}

HRESULT AccessibleDisplay::get_accRole(VARIANT child, VARIANT* role) noexcept {
    if (!role) return E_POINTER;
    SetEmpty(role);
    LONG id = 0;
    if (const HRESULT hr = ChildOf(child, id); FAILED(hr)) return hr;
    SetLong(role, id == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM);
    return S_OK;
}

HRESULT AccessibleDisplay::get_accState(VARIANT child, VARIANT* state) noexcept {
    if (!state) return E_POINTER;
    SetEmpty(state);
    LONG id = 0;
    if (const HRESULT hr = ChildOf(child, id); FAILED(hr)) return hr;
    LONG bits = STATE_SYSTEM_READONLY;
    try {
        if (id == CHILDID_SELF) {
            // The display is a tab stop; the lines themselves never take the focus.
            bits |= STATE_SYSTEM_FOCUSABLE;
            if (DisplayHasFocus(window_)) bits |= STATE_SYSTEM_FOCUSED;
            if (!IsWindowVisible(window_)) bits |= STATE_SYSTEM_INVISIBLE;
        } else {
            host::ScaleRect rows;
            if (!list_->ChildInView(id, rows)) bits |= STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE;
        }
    } catch (...) {
        return CaughtHResult();
    }
    SetLong(state, bits);
    return S_OK;
}

HRESULT AccessibleDisplay::get_accHelp(VARIANT child, BSTR* text) noexcept {
    return NoSuchMember(child, text);
}

HRESULT AccessibleDisplay::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) noexcept {
    if (topic) *topic = 0;
    return NoSuchMember(child, file);
}

HRESULT AccessibleDisplay::get_accKeyboardShortcut(VARIANT child, BSTR* keys) noexcept {
    return NoSuchMember(child, keys);
}

HRESULT AccessibleDisplay::get_accFocus(VARIANT* child) noexcept {
    if (!child) return E_POINTER;
    SetEmpty(child);
    if (!list_) return RPC_E_DISCONNECTED;
    if (!DisplayHasFocus(window_)) return S_FALSE;
    SetLong(child, CHILDID_SELF);  // the list itself; no line takes the focus
    return S_OK;
}

HRESULT AccessibleDisplay::get_accSelection(VARIANT* children) noexcept {
    if (!children) return E_POINTER;
    SetEmpty(children);
    if (!list_) return RPC_E_DISCONNECTED;
    return S_FALSE;
}

HRESULT AccessibleDisplay::get_accDefaultAction(VARIANT child, BSTR* action) noexcept {
    return NoSuchMember(child, action);
}

HRESULT AccessibleDisplay::accSelect(LONG, VARIANT child) noexcept {
    return NoSuchMember(child, nullptr);
}

HRESULT AccessibleDisplay::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                       VARIANT child) noexcept {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    LONG id = 0;
    if (const HRESULT hr = ChildOf(child, id); FAILED(hr)) return hr;
    RECT r{};
    try {
        if (id == CHILDID_SELF) {
            GetClientRect(window_, &r);
        } else {
            host::ScaleRect rows;
            if (!list_->ChildInView(id, rows)) return S_FALSE;  // out of view: no place
            r = RECT{scale_->PixelsX(rows.left), scale_->PixelsY(rows.top),
                     scale_->PixelsX(rows.right), scale_->PixelsY(rows.bottom)};
        }
    } catch (...) {
        return CaughtHResult();
    }
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
}

HRESULT AccessibleDisplay::accNavigate(LONG direction, VARIANT start, VARIANT* end) noexcept {
    if (!end) return E_POINTER;
    SetEmpty(end);
    LONG id = 0;
    if (const HRESULT hr = ChildOf(start, id); FAILED(hr)) return hr;
    LONG count = 0;
    try {
        count = list_->ChildCount();
    } catch (...) {
        return CaughtHResult();
    }
    LONG to = 0;
    if (id == CHILDID_SELF) {
        if (direction == NAVDIR_FIRSTCHILD) to = count > 0 ? 1 : 0;
        else if (direction == NAVDIR_LASTCHILD) to = count;
        else return S_FALSE;  // the list's siblings are the standard objects' business
    } else {
        if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) to = id < count ? id + 1 : 0;
        else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) to = id - 1;
        else return S_FALSE;
    }
    if (to <= 0) return S_FALSE;
    SetLong(end, to);
    return S_OK;
}

HRESULT AccessibleDisplay::accHitTest(LONG x, LONG y, VARIANT* child) noexcept {
    if (!child) return E_POINTER;
    SetEmpty(child);
    if (!list_) return RPC_E_DISCONNECTED;
    POINT p{x, y};
    ScreenToClient(window_, &p);
    RECT client{};
    GetClientRect(window_, &client);
    if (!PtInRect(&client, p)) return S_FALSE;
    try {
        SetLong(child, list_->ChildAt(scale_->TwipsX(p.x), scale_->TwipsY(p.y)));
        return S_OK;
    } catch (...) {
        return CaughtHResult();
    }
}

HRESULT AccessibleDisplay::accDoDefaultAction(VARIANT child) noexcept {
    return NoSuchMember(child, nullptr);
}

HRESULT AccessibleDisplay::put_accName(VARIANT, BSTR) noexcept {
    return list_ ? E_NOTIMPL : RPC_E_DISCONNECTED;
}

HRESULT AccessibleDisplay::put_accValue(VARIANT, BSTR) noexcept {
    return list_ ? E_NOTIMPL : RPC_E_DISCONNECTED;
}

HRESULT AccessibleDisplay::GetWindow(HWND* window) noexcept {
    if (!window) return E_POINTER;
    *window = list_ ? window_ : nullptr;
    return list_ ? S_OK : RPC_E_DISCONNECTED;
}

HRESULT AccessibleDisplay::ContextSensitiveHelp(BOOL) noexcept {
    return list_ ? E_NOTIMPL : RPC_E_DISCONNECTED;
}

}  // namespace ambrel::win32
