#include "host/win32/accessibility/LineAnnouncer.h"

#include "control/HistoryWindow.h"

namespace ambrel::win32 {

void LineAnnouncer::SetList(host::AccessibleList* list) noexcept {
    Stop();
    list_ = list;
}

void LineAnnouncer::SetSink(AnnouncementSink* sink) noexcept {
    Stop();
    sink_ = sink;
}

void LineAnnouncer::Stop() noexcept {
    if (state_.timing && window_) KillTimer(window_, kTimerId);
    state_ = AnnounceState{};
}

bool LineAnnouncer::ViewFollows() const {
    return ambrel::ViewFollows(HistoryWindow{vPos_.Min(), vPos_.Max(), vPos_.Value()},
                               list_->ChildCount());
}

void LineAnnouncer::ListChanged(const host::ListChange& change) noexcept {
    if (change.cleared) return OnCleared(state_);
    if (change.added == 0 || !sink_ || !list_) return;
    const bool listening = sink_->ClientsListening();
    bool follows = false;
    try {
        follows = listening && ViewFollows();
    } catch (...) {
        return;  // the view cannot be read: this change is left out
    }
    Run(OnLinesAdded(state_, change.added, listening, follows));
}

bool LineAnnouncer::Timer(UINT_PTR id) noexcept {
    if (id != kTimerId) return false;
    // Asked only when something waits: a listening client is asked once per question.
    bool listening = false, follows = false;
    if (state_.waiting > 0 && sink_ && list_) {
        try {
            listening = sink_->ClientsListening();
            follows = listening && ViewFollows();
        } catch (...) {
            listening = false;
        }
    }
    const bool wasTiming = state_.timing;
    const AnnounceStep step = OnInterval(state_, listening, follows);
    if (step.action == AnnounceAction::Stop && wasTiming && window_) KillTimer(window_, kTimerId);
    else Run(step);  // the timer runs on: the next 500 ms start now
    return true;
}

void LineAnnouncer::Run(const AnnounceStep& step) noexcept {
    if (step.action != AnnounceAction::Announce) return;
    AnnounceNewest(step.lines);
    if (!state_.timing) state_.timing = SetTimer(window_, kTimerId, kIntervalMs, nullptr) != 0;
}

void LineAnnouncer::AnnounceNewest(int32_t lines) noexcept {
    try {
        const int32_t count = list_->ChildCount();
        if (count <= 0) return;
        sink_->Announce(AnnouncementText(list_->ChildName(count), lines));
    } catch (...) {
        // A line that cannot be read (out of memory) is not announced.
    }
}

}  // namespace ambrel::win32
