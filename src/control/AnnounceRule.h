// The announcement of new lines to screen readers as pure functions: when a line is
// announced, and with what text. The run time keeps only the interval's timer.
//
// A line that arrives while a client listens and the view follows the newest line is
// announced at once when nothing was announced in the last interval; otherwise it waits,
// and when the interval is up the newest line is announced once for all that waited, with
// their count. A view the user holds back announces nothing (what arrived meanwhile is
// never announced), and the announcements resume with the first line after the view
// follows again. Clear drops what was waiting.
#pragma once
#include <cstdint>
#include <string>

namespace ambrel {

struct HistoryWindow;

// The announcer between events.
struct AnnounceState {
    bool timing = false;   // the interval runs: an announcement went out less than it ago
    int32_t waiting = 0;   // lines come since the last announcement, in a view that follows
};

enum class AnnounceAction {
    None,      // nothing to do now
    Announce,  // announce the newest line for `lines` lines; the interval (re)starts
    Stop,      // the interval ends: stop the timer (state.timing is already false)
};

struct AnnounceStep {
    AnnounceAction action = AnnounceAction::None;
    int32_t lines = 0;  // for Announce: the lines the announcement stands for (>= 1)
};

// Whether the view follows the newest line of count lines: vPos at Max and the history
// window showing the newest line.
bool ViewFollows(const HistoryWindow& window, int32_t count);

// A change of the list added `added` lines (0 for one that added none). listening and
// follows need only be true when asked: added > 0. On Announce the caller starts the
// interval and sets state.timing when it runs.
AnnounceStep OnLinesAdded(AnnounceState& state, int32_t added, bool listening, bool follows);
// The interval is up. listening and follows need only be true when state.waiting > 0.
AnnounceStep OnInterval(AnnounceState& state, bool listening, bool follows);
// The list was cleared: its lines are gone; the interval runs out by itself.
void OnCleared(AnnounceState& state);

// What is announced: the newest line, and after it the count when several lines came
// since the last announcement ("disk full (12 new lines)").
std::u16string AnnouncementText(const std::u16string& newest, int32_t lines);

}  // namespace ambrel
