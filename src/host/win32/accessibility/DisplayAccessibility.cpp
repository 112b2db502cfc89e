#include "host/win32/accessibility/DisplayAccessibility.h"

#include <oleacc.h>

#include <algorithm>
#include <new>
#include <utility>

#include "host/win32/accessibility/AccessibleDisplay.h"

namespace ambrel::win32 {

DisplayAccessibility::DisplayAccessibility(const TwipScale& scale, HWND display,
                                           host::ScrollBar& vPos)
    : scale_(scale), display_(display), automation_(scale, display, vPos) {}

DisplayAccessibility::~DisplayAccessibility() { Disconnect(); }

void DisplayAccessibility::SetList(host::AccessibleList* list) noexcept {
    if (list == list_) return;
    Disconnect();  // an object made for another list must not reach this one
    list_ = list;
    automation_.SetList(list);
}

void DisplayAccessibility::Disconnect() noexcept {
    automation_.Disconnect();
    if (AccessibleDisplay* object = std::exchange(accessible_, nullptr)) {
        object->Disconnect();
        object->Release();
    }
}

void DisplayAccessibility::WindowGone() noexcept {
    Disconnect();
    display_ = nullptr;
}

void DisplayAccessibility::ListChanged(const host::ListChange& change) noexcept {
    // With no WinEvent hook set each call returns at once (about 100 ns under Wine; the
    // bench times the three of a full push).
    const HWND hwnd = display_;
    if (!hwnd || !list_) return;
    automation_.ListChanged(change);
    if (change.cleared) {
        NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd, OBJID_CLIENT, CHILDID_SELF);
        return;
    }
    for (int32_t child = 1; child <= change.removedOldest; ++child)
        NotifyWinEvent(EVENT_OBJECT_DESTROY, hwnd, OBJID_CLIENT, child);
    if (change.added > 0) {
        int32_t count = 0;
        try {
            count = list_->ChildCount();
        } catch (...) {
        }
        for (int32_t child = std::max(1, count - change.added + 1); child <= count; ++child)
            NotifyWinEvent(EVENT_OBJECT_CREATE, hwnd, OBJID_CLIENT, child);
    }
    NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

bool DisplayAccessibility::GetObject(WPARAM wp, LPARAM lp, LRESULT& result) noexcept {
    if (!list_) return false;
    if (automation_.GetObject(wp, lp, result)) return true;
    // The object id arrives as a 32-bit value; on 64-bit Windows lParam may carry it
    // sign-extended or not.
    if (static_cast<DWORD>(lp) != static_cast<DWORD>(OBJID_CLIENT)) return false;
    if (!accessible_) {
        accessible_ = new (std::nothrow) AccessibleDisplay(*list_, scale_, display_);
        if (!accessible_) return false;
    }
    result = LresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(accessible_));
    if (result < 0) result = 0;  // a failure (an HRESULT) leaves the client the default
    return true;
}

}  // namespace ambrel::win32
