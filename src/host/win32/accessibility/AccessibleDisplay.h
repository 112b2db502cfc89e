// pctDisplay as accessibility clients see it: one IAccessible for the display window's
// client area, a read-only list whose children (simple elements, child ids 1..Count)
// are the lines of the history, oldest first. Names, states and places come from the
// control's host::AccessibleList; this object only turns them into the platform's
// answers.
//
// Clients may hold the object as long as they like. The run time cuts it off when the
// control lets go of its list or the display window goes: from then on every call
// answers RPC_E_DISCONNECTED and nothing of the control is touched.
#pragma once
#include <windows.h>
#include <oleacc.h>

#include "host/AccessibleList.h"
#include "host/win32/TwipScale.h"
#include "host/win32/com/ComObject.h"

namespace ambrel::win32 {

class AccessibleDisplay final
    : public ComObject<AccessibleDisplay, Answer<IAccessible, IDispatch>, Answer<IOleWindow>> {
public:
    // list and scale: not owned; both outlive the object until Disconnect. window: the
    // display window, whose client area the list's rectangles are in.
    AccessibleDisplay(host::AccessibleList& list, const TwipScale& scale, HWND window);
    AccessibleDisplay(const AccessibleDisplay&) = delete;
    AccessibleDisplay& operator=(const AccessibleDisplay&) = delete;

    // Drops every tie to the control and the window; also the references that clients
    // in other processes hold through the system's stubs.
    void Disconnect() noexcept;

    // QueryInterface answers RPC_E_DISCONNECTED once cut off.
    HRESULT QueryRefused() const noexcept { return list_ ? S_OK : RPC_E_DISCONNECTED; }

    // IDispatch: clients reach IAccessible through its own slots.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) noexcept override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) noexcept override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) noexcept override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) noexcept override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) noexcept override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) noexcept override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) noexcept override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) noexcept override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) noexcept override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) noexcept override;

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) noexcept override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) noexcept override;

private:
    ~AccessibleDisplay() override;
    // S_OK with *id the child id (0 the list itself), E_INVALIDARG for a variant that
    // names no child, RPC_E_DISCONNECTED once cut off.
    HRESULT ChildOf(const VARIANT& v, LONG& id) const noexcept;
    // The answer of a member the list does not have, after checking the child.
    HRESULT NoSuchMember(const VARIANT& child, BSTR* out) const noexcept;

    host::AccessibleList* list_;  // nullptr once disconnected
    const TwipScale* scale_;
    HWND window_;
};

}  // namespace ambrel::win32
