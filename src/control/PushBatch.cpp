// The queued lines shown together (the end of a drag, the host's unlock): a batch is one
// push. The history and the scroll bar end exactly as one PushLine per line, oldest
// first, leaves them, but the bar is set once and the picture is drawn and copied once,
// and the accessibility clients hear of the batch as one change.
#include <algorithm>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "control/AccessibleLines.h"
#include "control/History.h"
#include "control/HistoryWindow.h"
#include "host/Errors.h"
#include "layout/LinePicture.h"

namespace ambrel {

void History::PushQueued() {
    // colPending starts empty before the lines go in: a line queued while they do (the
    // lock is still set) is pushed by the next round rather than lost or pushed twice.
    std::exception_ptr firstError;
    while (colPending.Count() > 0) {
        try {
            host::Collection<std::u16string> batch;  // an empty deque takes a block
            batch.Swap(colPending);
            if (batchLineByLine_) {
                PushOneByOne(batch);
            } else {
                PushBatch(batch);
            }
        } catch (const std::bad_alloc&) {
            // No room even for the batch: the queue goes line by line from where it is,
            // each line leaving it before its push, so the loop ends whatever fails.
            if (!firstError) firstError = std::current_exception();
            while (colPending.Count() > 0) {
                std::u16string line = std::move(colPending.Item(1));
                colPending.Remove(1);
                try {
                    PushLine(line, true);
                } catch (...) {
                    if (!firstError) firstError = std::current_exception();
                }
            }
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (!firstError) return;
    try {
        std::rethrow_exception(firstError);
    } catch (const std::bad_alloc&) {
        host::RaiseOutOfMemory();  // reported as every other refused block is
    }
}

void History::PushBatch(const host::Collection<std::u16string>& lines) {
    host::ScrollBar& vPos = host_.VPos();
    HistoryWindow window{vPos.Min(), vPos.Max(), vPos.Value()};
    std::exception_ptr firstError;
    const auto keepFirst = [&] {
        if (!firstError) firstError = std::current_exception();
    };
    // Told when the batch ends, after the bar and the picture, as a single push tells it;
    // also when a step below fails.
    ListChangeReport report(host_, objLines.Count());
    {
        // A line keeps the rows of its first wrap until the generation moves, also when
        // the widths have changed since (a font put, Refresh): which lines a pass wrapped
        // shows later. Every single push wraps the lines in its view, so the batch wraps
        // every line that one of its pushes would have had in view, though it draws only
        // the last. Most pushes need no walk for it: a held view keeps its bottom line and
        // shows the same lines or fewer; a view that stays at the newest line has only the
        // new line more, which is wrapped once the batch knows it stays in the history.
        //
        // The view after the last push, all its lines wrapped: its bottom line, counted
        // as below (-1: none, or that push failed), and whether it showed the newest line.
        int64_t lastBottom = -1;
        bool lastNewest = false;
        std::vector<bool> wrapLater;  // per line added, in order: in view at its push
        try {
            wrapLater.reserve(static_cast<size_t>(lines.Count()));  // before any line goes in
        } catch (const std::bad_alloc&) {
            // No room for the batch's own bookkeeping: the lines go in one by one instead,
            // which needs none.
            PushOneByOne(lines);
            return;
        }
        // Every line's push, as PushLine runs it up to its writes to vPos. A push that
        // fails keeps what it did before the failure and the next line goes on from there,
        // as the next single push would: a limit below zero empties the history and fails
        // at every line, a record the heap refuses leaves that line out.
        for (const std::u16string& line : lines) {
            bool viewWrapped = false;
            try {
                Push(window, report, &line);
                wrapLater.push_back(false);  // within the room reserved
                const int32_t count = objLines.Count();

                // The bottom line by its place from the oldest line the batch began with:
                // Value counts from the current oldest, trims move that one on.
                const bool inView = window.value >= 1 && window.value <= count;
                const int64_t bottom = inView ? int64_t{window.value} + report.trimmed : -1;
                const bool newest = inView && window.value == count;
                if (bottom < 0 || (lastBottom >= 0 && bottom == lastBottom)) {
                    // Nothing in view, or the same bottom line: nothing new in view.
                } else if (lastNewest && newest) {
                    wrapLater.back() = host_.ScaleHeight() > 0;
                } else {
                    picture_.WalkAt(window.value, [](clsLine&, double) {});
                }
                lastBottom = bottom;
                lastNewest = newest;
                viewWrapped = true;
            } catch (...) {
                keepFirst();
            }
            // An entry also for a line whose push failed after its add.
            wrapLater.resize(static_cast<size_t>(report.added), false);
            if (!viewWrapped) {
                lastBottom = -1;
                lastNewest = false;
            }
        }
        // The lines left of those that were in view at their push; the newest is item 1.
        const int32_t kept = report.added - std::max(0, report.trimmed - report.countBefore);
        for (int32_t item = 1; item <= kept; ++item) {
            if (!wrapLater[static_cast<size_t>(report.added - item)]) continue;
            try {
                clsLine& record = objLines.Item(item);
                if (record.LastCalc() < picture_.CalcGen()) picture_.WrapLine(record);
            } catch (...) {
                keepFirst();
            }
        }
    }

    // The bar once, as a single push sets it; the Change it raises draws nothing, the
    // pass below does.
    SetVPos(window);
    // Drawn also after a failure: the lines pushed before it are shown, and the picture is
    // the whole one of the state left, never part of one.
    DrawPushed(false);
    if (firstError) std::rethrow_exception(firstError);
}

void History::PushOneByOne(const host::Collection<std::u16string>& lines) {
    // The reference the batch is held against: a single push per line. A failing single
    // push draws nothing, so after a failure the state left gets the full pass the batch
    // gives it.
    std::exception_ptr firstError;
    for (const std::u16string& line : lines) {
        try {
            PushLine(line, true);
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) {
        DrawLines();
        std::rethrow_exception(firstError);
    }
}

}  // namespace ambrel
