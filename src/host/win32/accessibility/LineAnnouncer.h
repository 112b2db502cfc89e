// Announcements of new lines to screen readers, at most one per 500 ms: the rule (when,
// and what text) is the core's (control/AnnounceRule.h); this keeps its interval as a
// window timer of the display, since the core has no timers. Queued lines arrive when
// they are shown.
//
// With no client listening a push costs one question to the sink.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "control/AnnounceRule.h"
#include "host/AccessibleList.h"
#include "host/ScrollBar.h"

namespace ambrel::win32 {

// Where the announcements go: the system's UI Automation core, or a test's recorder.
class AnnouncementSink {
public:
    virtual ~AnnouncementSink() = default;
    // Whether any UI Automation client listens; asked for every push that adds a line.
    virtual bool ClientsListening() noexcept = 0;
    virtual void Announce(const std::u16string& text) noexcept = 0;
};

class LineAnnouncer {
public:
    static constexpr UINT_PTR kTimerId = 0x414E;  // WM_TIMER id on the display window
    static constexpr UINT kIntervalMs = 500;

    // window: the display, which owns the timer. vPos: not owned, outlives this object.
    LineAnnouncer(HWND window, host::ScrollBar& vPos) : window_(window), vPos_(vPos) {}
    ~LineAnnouncer() { Stop(); }
    LineAnnouncer(const LineAnnouncer&) = delete;
    LineAnnouncer& operator=(const LineAnnouncer&) = delete;

    // The list whose lines are announced and where to; nullptr for none. Either change
    // forgets what was waiting.
    void SetList(host::AccessibleList* list) noexcept;
    void SetSink(AnnouncementSink* sink) noexcept;

    void ListChanged(const host::ListChange& change) noexcept;
    // WM_TIMER of the display: true when the timer is the announcer's.
    bool Timer(UINT_PTR id) noexcept;
    // Kills the timer and forgets what was waiting (the window or the list goes).
    void Stop() noexcept;

    bool Timing() const { return state_.timing; }

private:
    bool ViewFollows() const;
    void Run(const AnnounceStep& step) noexcept;
    void AnnounceNewest(int32_t lines) noexcept;

    HWND window_;
    host::ScrollBar& vPos_;
    host::AccessibleList* list_ = nullptr;
    AnnouncementSink* sink_ = nullptr;
    AnnounceState state_;  // timing: the display's timer runs
};

}  // namespace ambrel::win32
