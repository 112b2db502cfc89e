// The display's UI Automation side, owned by the Windows run time beside the Active
// Accessibility object: the native provider (made at the first request through
// WM_GETOBJECT with UiaRootObjectId, or at the first announcement), the announcements of
// new lines, and the provider's end when the control or the window goes.
//
// On a system without the UI Automation core this does nothing: the display answers
// Active Accessibility alone, and clients reach it through the system's proxy.
#pragma once
#include <windows.h>

#include "host/AccessibleList.h"
#include "host/ScrollBar.h"
#include "host/win32/accessibility/LineAnnouncer.h"
#include "host/win32/TwipScale.h"
#include "host/win32/accessibility/UiaCore.h"

namespace ambrel::win32 {

class ListProvider;

class DisplayAutomation final : private AnnouncementSink {
public:
    // scale and vPos: not owned, outlive this object. window: the display.
    DisplayAutomation(const TwipScale& scale, HWND window, host::ScrollBar& vPos);
    ~DisplayAutomation() override;
    DisplayAutomation(const DisplayAutomation&) = delete;
    DisplayAutomation& operator=(const DisplayAutomation&) = delete;

    // The control's list; nullptr when it goes. A provider made for another list is cut
    // off first.
    void SetList(host::AccessibleList* list) noexcept;
    // WM_GETOBJECT: true with the result when the request is for the native provider.
    bool GetObject(WPARAM wp, LPARAM lp, LRESULT& result) noexcept;
    void ListChanged(const host::ListChange& change) noexcept;
    // A message of the display window that is this object's (the announcements' timer,
    // a call of the provider from another thread): handled, true.
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp) noexcept;
    // Cuts off the provider handed out, if any, and stops the announcements; the window
    // is still there (it may be being destroyed).
    void Disconnect() noexcept;

    // Seams for tests and the bench. Off: as on a system without the UI Automation core
    // (nothing is made, announced or answered). A sink takes the announcements (and
    // answers whether anyone listens) in place of the system's; nullptr: the system's.
    void SetEnabled(bool on) noexcept;
    void SetAnnouncementSink(AnnouncementSink* sink) noexcept;
    // The root provider, made now if needed (nullptr with no list, when off, or out of
    // memory); the caller gets no reference of its own.
    ListProvider* Provider() noexcept;
    const LineAnnouncer& Announcer() const { return announcer_; }

private:
    // AnnouncementSink: the system's.
    bool ClientsListening() noexcept override;
    void Announce(const std::u16string& text) noexcept override;
    void ChooseSink() noexcept;

    const TwipScale& scale_;
    HWND window_;
    const UiaCore* core_;                    // nullptr: off, or no UI Automation core
    host::AccessibleList* list_ = nullptr;   // the control's lines, while it lives
    ListProvider* provider_ = nullptr;       // one reference held; nullptr until needed
    bool handedOut_ = false;                 // returned through WM_GETOBJECT for window_
    AnnouncementSink* testSink_ = nullptr;
    LineAnnouncer announcer_;
};

}  // namespace ambrel::win32
