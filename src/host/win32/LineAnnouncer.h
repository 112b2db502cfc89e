// Announcements of new lines to screen readers, at most one per 500 ms.
//
// The rule: a line that arrives while a UI Automation client listens and the view
// follows the newest line (vPos at Max, Max the line count) is announced at once when
// nothing was announced in the last 500 ms; otherwise it waits, and when the 500 ms are
// up the newest line is announced once for all that waited, with their count. A view the
// user holds back announces nothing (what arrived meanwhile is never announced), and the
// announcements resume with the first line after the view follows again. Queued lines
// arrive when they are shown; Clear drops what was waiting. The 500 ms are a window timer
// of the display: the core has no timers.
//
// With no client listening a push costs one question to the sink.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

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

// Lines a change of the list added (a push adds one, a batch its lines that stayed): the
// one place that reads it, for the announcements and the provider's serials alike.
inline int32_t LinesAdded(const host::ListChange& change) { return change.added; }

// What is announced: the newest line, and after it the count when several lines came
// since the last announcement ("disk full (12 new lines)").
std::u16string AnnouncementText(const std::u16string& newest, int32_t lines);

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

    bool Timing() const { return timing_; }

private:
    bool ViewFollows() const;
    void AnnounceNewest() noexcept;

    HWND window_;
    host::ScrollBar& vPos_;
    host::AccessibleList* list_ = nullptr;
    AnnouncementSink* sink_ = nullptr;
    bool timing_ = false;  // the timer runs: an announcement went out less than 500 ms ago
    int32_t waiting_ = 0;  // lines come since the last announcement, in a view that follows
};

}  // namespace ambrel::win32
