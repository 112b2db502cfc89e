// pctDisplay as assistive technology sees it, the one object the run time reaches it
// through: the Active Accessibility object of the client area, the UI Automation side
// (the native provider and the announcements of new lines), and the WinEvents that tell
// clients what a change of the history did. Each object is made at the first request
// through WM_GETOBJECT and cut off when the control lets go of its list or the window
// goes.
#pragma once
#include <windows.h>

#include <memory>

#include "host/AccessibleList.h"
#include "host/ScrollBar.h"
#include "host/win32/TwipScale.h"
#include "host/win32/accessibility/DisplayAutomation.h"

namespace ambrel::win32 {

class AccessibleDisplay;

class DisplayAccessibility {
public:
    // scale and vPos: not owned, outlive this object. display: pctDisplay's window.
    DisplayAccessibility(const TwipScale& scale, HWND display, host::ScrollBar& vPos);
    ~DisplayAccessibility();
    DisplayAccessibility(const DisplayAccessibility&) = delete;
    DisplayAccessibility& operator=(const DisplayAccessibility&) = delete;

    // The control's list; nullptr when it goes. What was made for another list is cut
    // off first.
    void SetList(host::AccessibleList* list) noexcept;
    // What a change of the history did: the provider's serials, the announcements and
    // the WinEvents.
    void ListChanged(const host::ListChange& change) noexcept;
    // WM_GETOBJECT at the display: true with the result when the request is this
    // object's (the client area's object, the native provider).
    bool GetObject(WPARAM wp, LPARAM lp, LRESULT& result) noexcept;
    // Another message of the display that is this object's (the announcements' timer, a
    // provider call from another thread): handled, true.
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp) noexcept { return automation_.OnMessage(msg, wp, lp); }
    // Cuts off every object handed out; the window is still there (it may be going).
    void Disconnect() noexcept;
    // The display window is being destroyed: Disconnect, and no WinEvent names it again.
    void WindowGone() noexcept;

    // The UI Automation side's seams (off, a recording sink), for tests and the bench.
    DisplayAutomation& Automation() { return automation_; }

private:
    const TwipScale& scale_;
    HWND display_;  // nullptr once the window has gone
    host::AccessibleList* list_ = nullptr;      // the control's lines, while it lives
    AccessibleDisplay* accessible_ = nullptr;  // one reference held; nullptr until asked for
    DisplayAutomation automation_;
};

}  // namespace ambrel::win32
