// History: the lines the host has added, newest first, with the limit on their number,
// the display's lock and the lines queued while it holds. Every line reaches the
// history through one push, alone (PushLine) or in a batch of queued lines; a push
// brings vPos in step through the history window's rule and ends with the picture's
// pass, and the accessibility clients hear what it did to the list.
#pragma once
#include <cstdint>
#include <string>

#include "host/Collection.h"
#include "host/Host.h"
#include "store/clsLines.h"

namespace ambrel {

class Drag;
struct HistoryWindow;
struct ListChangeReport;
namespace layout {
class LinePicture;
}

class History {
public:
    // All three must outlive the history; none is used before the first push.
    History(host::Host& host, layout::LinePicture& picture, const Drag& drag);
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    const clsLines& Lines() const { return objLines; }
    int32_t NumLines() const { return nNumLines; }
    // The limit stored as given: a stored property bag is read without a floor.
    void StoreNumLines(int32_t n) { nNumLines = n; }
    bool LockDisplay() const { return bLockDisplay; }
    // The lock as the host puts it: an unlock pushes what the lock held back.
    void SetLockDisplay(bool lock);
    // The lock set as it is, the queue left alone: a drag takes it and gives it back.
    void HoldLock(bool lock) { bLockDisplay = lock; }
    // PushLine is bringing vPos in step: its own last pass draws, Change need not.
    bool Pushing() const { return pushing_; }

    // A line queued while the lock holds, pushed otherwise.
    void AddLine(const std::u16string& sLine);
    // One line in (bAdd), or none for a new limit: the trim, vPos, the pass.
    void PushLine(const std::u16string& sLine, bool bAdd);
    // Every queued line, oldest first, with colPending emptied: the end of a drag and the
    // host's unlock. Each batch of lines is one push (PushBatch); a failure leaves the
    // lines before it pushed, the rest are pushed still, and the first error is raised
    // once all are in.
    void PushQueued();
    void Clear();

    // For tests and benches: the fields themselves and the switch of the batch.
    clsLines& Lines() { return objLines; }
    int32_t& NumLines() { return nNumLines; }
    host::Collection<std::u16string>& Pending() { return colPending; }
    // Queued lines go in one PushLine each: what a batch must leave exactly.
    void SetBatchLineByLine(bool on) { batchLineByLine_ = on; }

private:
    // One push up to its writes to vPos: the line in (when given), the oldest lines
    // beyond the limit out, the window moved on. True when it trimmed. What it did is
    // counted in report as it goes, so a failure part way is told too.
    bool Push(HistoryWindow& window, ListChangeReport& report, const std::u16string* sLine);
    // vPos set to the history window a push (or a batch) leaves, Min, Max, then Value.
    void SetVPos(const HistoryWindow& window);
    void PushBatch(const host::Collection<std::u16string>& lines);
    void PushOneByOne(const host::Collection<std::u16string>& lines);  // the reference
    void DrawLines();
    void DrawPushed(bool alwaysCopy);

    host::Host& host_;               // not owned
    layout::LinePicture& picture_;   // draws the lines; not owned
    const Drag& drag_;               // its highlight goes into every pass; not owned

    // State, each field's meaning and what holds of it.
    clsLines objLines;                            // the history, newest first
    int32_t nNumLines = 20;                       // backs NumLines; a push that succeeds
                                                  // leaves Count <= it
    bool bLockDisplay = false;                    // while True AddLine queues
    host::Collection<std::u16string> colPending;  // queued lines, oldest first
    bool pushing_ = false;                        // a push is writing vPos
    bool batchLineByLine_ = false;                // tests only: queued lines go one by one
};

}  // namespace ambrel
