/*
 * Merges bursts of added lines into one announcement per interval. Additions raise the waiting
 * count in the caller's AnnounceState, and an announcement takes that count whole. The caller sets
 * timing; OnInterval clears it on Stop.
 */
#include "control/AnnounceRule.h"

#include "control/HistoryWindow.h"

namespace ambrel {

namespace {

std::u16string Decimal(int32_t n) {
    std::u16string digits;
    do {
        // Digits come out lowest first, so each goes in front: 120 builds 0, 20, 120.
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
    } while (n > 0);
    return digits;
}

AnnounceStep AnnounceWaiting(AnnounceState& state) {
    const int32_t lines = state.waiting;
    state.waiting = 0;
    return {AnnounceAction::Announce, lines};
}

}  // namespace

bool ViewFollows(const HistoryWindow& window, int32_t count) {
    return window.value == window.max && window.ShowsNewest(count);
}

AnnounceStep OnLinesAdded(AnnounceState& state, int32_t added, bool listening, bool follows) {
    if (added == 0) return {};
    if (!listening || !follows) {
        // Lines counted earlier in the interval are dropped too, not just these.
        state.waiting = 0;
        return {};
    }
    state.waiting += added;
    if (state.timing) return {};
    return AnnounceWaiting(state);
}

AnnounceStep OnInterval(AnnounceState& state, bool listening, bool follows) {
    if (state.waiting > 0 && listening && follows) return AnnounceWaiting(state);
    // With timing false again, the next line added in a following view is announced at once.
    state = AnnounceState{};
    return {AnnounceAction::Stop, 0};
}

void OnCleared(AnnounceState& state) { state.waiting = 0; }

std::u16string AnnouncementText(const std::u16string& newest, int32_t lines) {
    if (lines <= 1) return newest;
    return newest + u" (" + Decimal(lines) + u" new lines)";
}

}  // namespace ambrel
