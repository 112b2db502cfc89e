// _AmbrelBox, the control's dual interface, as a C++ vtable: the seven IDispatch slots
// and then the fifteen members in the type library's slot order. Every argument of a
// put or a method is by reference; a get returns its value through the final pointer.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

namespace ambrel::package {

struct IAmbrelBox : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Font(IFontDisp** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE putref_Font(IFontDisp** fontNew) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LockDisplay(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE putref_LockDisplay(VARIANT* bNew) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ForeColor(OLE_COLOR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ForeColor(OLE_COLOR* colorNew) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BackColor(OLE_COLOR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BackColor(OLE_COLOR* colorNew) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NumLines(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_NumLines(LONG* nNew) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MaxMargin(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MaxMargin(LONG* nNew) = 0;
    virtual HRESULT STDMETHODCALLTYPE Refresh() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddLine(BSTR* sLine) = 0;
};

}  // namespace ambrel::package
