// A small model of the history, written from the rules and nothing else: the lines
// newest first, the limit, the scroll bar's Min, Max and Value, the lock, the drag and
// the queue. The model test drives it side by side with the control.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ambrel::test {

struct HistoryModel {
    std::deque<std::u16string> lines;  // newest first
    int32_t numLines = 20;
    int32_t maxMargin = 15;
    // The scroll bar as created: Min 0, Max 0, Value 0. Value stays between the smaller
    // and the larger of Min and Max.
    int32_t min = 0, max = 0, value = 0;
    bool lock = false;
    bool selecting = false;
    std::vector<std::u16string> queue;  // oldest first
    int64_t dropped = 0;  // lines gone by the limit or by Clear

    int32_t Count() const { return static_cast<int32_t>(lines.size()); }
    void KeepInRange() { value = std::clamp(value, std::min(min, max), std::max(min, max)); }

    // A line into the history, or a new limit (add false). Returns the run-time error
    // number the push raises, 0 for none; what was done before it stays done.
    int Push(const std::u16string& line, bool add) {
        const bool newest = lines.empty() || value == Count();
        if (add) lines.push_front(line);
        bool trimmed = false;
        while (Count() > numLines) {
            if (lines.empty()) return 9;  // a negative limit asks for item 0
            lines.pop_back();
            ++dropped;
            trimmed = true;
        }
        min = 1;
        KeepInRange();
        max = Count();
        KeepInRange();
        if (newest)
            value = Count();
        else if (trimmed && value > 1)
            --value;
        return 0;
    }

    int AddLine(const std::u16string& line) {
        if (lock) {
            queue.push_back(line);
            return 0;
        }
        return Push(line, true);
    }

    int PutNumLines(int32_t n) {
        numLines = std::max(n, 1);
        return Push(u"", false);
    }

    void Clear() {
        dropped += Count();
        lines.clear();
    }

    void UserScroll(int32_t v) {
        value = v;
        KeepInRange();
    }

    // The wheel: 120 a notch, parts of a notch add up, a turn the other way starts
    // afresh; positive goes back (Value down) by perNotch lines a notch, -1 a page (the
    // scroll bar's LargeChange, 10). Nothing during a drag or on an empty history.
    int32_t wheelCarry = 0;
    void Wheel(int32_t delta, int32_t perNotch) {
        if (selecting) return;
        if (lines.empty()) {
            wheelCarry = 0;
            return;
        }
        if ((wheelCarry > 0 && delta < 0) || (wheelCarry < 0 && delta > 0)) wheelCarry = 0;
        const int32_t total = wheelCarry + delta;
        wheelCarry = total % 120;
        value -= total / 120 * (perNotch == -1 ? 10 : std::max(perNotch, 0));
        KeepInRange();
    }

    // A left press: a drag starts only on a non-empty history.
    void Press() {
        if (selecting || lines.empty()) return;
        lock = selecting = true;
    }

    // Every queued line pushed in arrival order, whatever fails; the first error is the
    // error of the whole.
    int PushQueue() {
        int first = 0;
        std::vector<std::u16string> pending;
        pending.swap(queue);
        for (const auto& line : pending) {
            const int e = Push(line, true);
            if (!first) first = e;
        }
        return first;
    }

    // LockDisplay put outside a drag: False shows what the lock held back, then the lock
    // is off whatever failed.
    int PutLock(bool on) {
        if (selecting) return 0;
        const int e = on ? 0 : PushQueue();
        lock = on;
        return e;
    }

    // The release: the queue is pushed as by the unlock, and the lock is off.
    int Release() {
        if (!selecting) return 0;
        const int first = PushQueue();
        lock = selecting = false;
        return first;
    }
};

}  // namespace ambrel::test
