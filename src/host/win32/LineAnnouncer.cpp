/*
 * Limits how often new lines are announced. ListChanged adds them to waiting_ and, when no timer
 * runs, announces at once and starts one; Timer then sends a single text for what gathered since.
 * A tick that announces leaves the timer running, and the first tick with nothing to announce
 * stops it, so the next line goes out at once again.
 */
#include "host/win32/LineAnnouncer.h"

namespace ambrel::win32 {

namespace {

// For n of 0 or more. Digits are put in front, so 12 grows from "2" to "12"; the do-while makes 0
// come out as "0".
std::u16string Decimal(int32_t n) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
    } while (n > 0);
    return digits;
}

}  // namespace

std::u16string AnnouncementText(const std::u16string& newest, int32_t lines) {
    if (lines <= 1) return newest;
    return newest + u" (" + Decimal(lines) + u" new lines)";
}

void LineAnnouncer::SetList(host::AccessibleList* list) noexcept {
    Stop();
    list_ = list;
}

void LineAnnouncer::SetSink(AnnouncementSink* sink) noexcept {
    Stop();
    sink_ = sink;
}

void LineAnnouncer::Stop() noexcept {
    if (timing_ && window_) KillTimer(window_, kTimerId);
    timing_ = false;
    waiting_ = 0;
}

// Needs list_, which the callers check first. With 40 lines, Value and Max must both be 40; Value
// 39 is a view held back. The reads may throw, and both callers catch that.
bool LineAnnouncer::ViewFollows() const {
    const int32_t value = vPos_.Value();
    return value == vPos_.Max() && value == list_->ChildCount();
}

void LineAnnouncer::ListChanged(const host::ListChange& change) noexcept {
    if (change.cleared) {
        waiting_ = 0;  // those lines are gone; the timer runs out by itself
        return;
    }
    const int32_t added = LinesAdded(change);
    if (added == 0 || !sink_ || !list_) return;
    if (!sink_->ClientsListening()) {
        waiting_ = 0;
        return;
    }
    try {
        if (!ViewFollows()) {
            waiting_ = 0;
            return;
        }
    } catch (...) {
        return;
    }
    waiting_ += added;
    if (timing_) return;
    AnnounceNewest();
    // If no timer can be had, timing_ stays false and the next line is announced at once instead
    // of waiting for a tick that never comes.
    timing_ = SetTimer(window_, kTimerId, kIntervalMs, nullptr) != 0;
}

bool LineAnnouncer::Timer(UINT_PTR id) noexcept {
    if (id != kTimerId) return false;
    bool announce = waiting_ > 0 && sink_ && list_;
    try {
        announce = announce && sink_->ClientsListening() && ViewFollows();
    } catch (...) {
        announce = false;
    }
    if (announce) {
        AnnounceNewest();  // the timer runs on: the next 500 ms start now
    } else {
        Stop();
    }
    return true;
}

void LineAnnouncer::AnnounceNewest() noexcept {
    // Taken and cleared before anything can throw, so lines that fail to be announced are not
    // counted again next time.
    const int32_t lines = waiting_;
    waiting_ = 0;
    try {
        const int32_t count = list_->ChildCount();
        if (count <= 0) return;
        sink_->Announce(AnnouncementText(list_->ChildName(count), lines));
    } catch (...) {
        // A line that cannot be read (out of memory) is not announced.
    }
}

}  // namespace ambrel::win32
