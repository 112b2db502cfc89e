// AmbrelBox: the log-view control. It owns the history, the layout state, the
// selection state and the font, and draws through the Host it was constructed with.
//
// The member functions are defined next to the behaviour they implement:
//   control/    construction, the public members, PushLine
//   layout/     MeasureChars, WrapLine, the walk, DrawLines, Resize
//   selection/  SnapshotRows, HitTest, GetSelectedText, DrawSelection, the mouse handlers
//   persist/    Font get/put, CopyFont, ReadProperties, WriteProperties
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Collection.h"
#include "host/Color.h"
#include "host/Host.h"
#include "host/PropertyBag.h"
#include "host/Variant.h"
#include "selection/SelPoints.h"

namespace ambrel {

class clsLine;
class clsLines;
struct HistoryWindow;
namespace layout {
class CharWidths;
struct PictureKey;
struct PictureLine;
struct PictureRecord;
struct PixelBand;
}

class AmbrelBox final : public host::ControlEvents, public host::AccessibleList {
public:
    // Initialize: defaults, colours on both surfaces, a new line list and queue, and the
    // character measurement. Nothing is drawn and vPos is not touched.
    explicit AmbrelBox(host::Host& host);
    // Terminate: the line list is released. A drag in progress is not finished.
    ~AmbrelBox() override;
    AmbrelBox(const AmbrelBox&) = delete;
    AmbrelBox& operator=(const AmbrelBox&) = delete;

    // Public members. Arguments are by reference as the interface passes them; the
    // NumLines and MaxMargin puts write their clamped value back.
    host::FontRef Font();
    void SetFont(host::FontRef& fontNew);
    bool LockDisplay() const { return bLockDisplay; }
    void SetLockDisplay(host::Variant& bNew);
    host::OleColor ForeColor() const { return colorFore; }
    void SetForeColor(host::OleColor& colorNew);
    host::OleColor BackColor() const { return colorBack; }
    void SetBackColor(host::OleColor& colorNew);
    int32_t NumLines() const { return nNumLines; }
    void SetNumLines(int32_t& nNew);
    int32_t MaxMargin() const { return nMaxMargin; }
    void SetMaxMargin(int32_t& nNew);
    void Refresh();
    void Clear();
    void AddLine(const std::u16string& sLine);

    // Property bag events, called by the run time on behalf of the container.
    void ReadProperties(host::PropertyBag& propBag);
    void WriteProperties(host::PropertyBag& propBag);

    // Events of the control and its children (host::ControlEvents).
    void Resize() override;
    void DisplayPaint() override;
    void DisplayMouseDown(int16_t button, int16_t shift, float& x, float& y) override;
    void DisplayMouseMove(int16_t button, int16_t shift, float& x, float& y) override;
    void DisplayMouseUp(int16_t button, int16_t shift, float& x, float& y) override;
    void VPosChange() override;
    void MouseWheel(int32_t delta, int32_t linesPerNotch) override;
    bool KeyDown(int16_t keyCode, int16_t shift) override;

    // The lines as accessibility clients see them (host::AccessibleList).
    int32_t ChildCount() const override;
    std::u16string ChildName(int32_t child) const override;
    bool ChildInView(int32_t child, host::ScaleRect& rows) override;
    int32_t ChildAt(float x, float y) override;

private:
    friend struct AmbrelBoxProbe;  // tests read the state through it

    // Called for every line the walk takes, with the line already wrapped for the
    // current generation and y the top of its first row (scale units from the top).
    using LineVisitor = std::function<void(clsLine& line, double y)>;

    void PushLine(const std::u16string& sLine, bool bAdd);
    // vPos set to the history window a push (or a batch) leaves, Min, Max, then Value.
    void SetVPos(const HistoryWindow& window);
    // Every queued line, oldest first, with colPending emptied: the end of a drag and the
    // host's unlock. Each batch of lines is one push (PushBatch); a failure leaves the
    // lines before it pushed, the rest are pushed still, and the first error is raised
    // once all are in.
    void PushQueued();
    void PushBatch(const host::Collection<std::u16string>& lines);
    void PushOneByOne(const host::Collection<std::u16string>& lines);  // the reference
    void MeasureChars();
    void WrapLine(clsLine& line);
    void Walk(const LineVisitor& take);  // the newest-first walk shared by three uses
    void WalkAt(int32_t value, const LineVisitor& take);  // the walk as vPos at value
    // The walk with each line's history index, until take returns true.
    void WalkInView(const std::function<bool(int32_t record, clsLine& line, double y)>& take);
    void DrawLines();   // the full pass: clears the buffer and prints every line taken
    // A push's pass: keeps what it can of the last picture. When nothing in view changed
    // it copies nothing to the display either, unless alwaysCopy.
    void DrawPushed(bool alwaysCopy);
    void DrawPass(bool reuse, bool alwaysCopy);
    layout::PictureKey PictureKeyNow(int32_t width, int32_t height);
    void PrintTaken(clsLine& line, double y, int64_t top, int64_t lo, int64_t hi, int32_t pitch);
    bool PlanReuse(const layout::PictureRecord& record, const layout::PictureKey& key,
                   const std::vector<layout::PictureLine>& fresh, int64_t rows, int32_t& shift,
                   std::vector<layout::PixelBand>& bands) const;
    void SnapshotRows();
    void HitTest(float& x, float& y);
    std::u16string GetSelectedText();
    void DrawSelection();
    // Selection helpers: the width of code unit i of a row; inverting hSelRgn
    // again after a copy of the buffer wiped the highlight (DrawLines calls it after
    // its BitBlt); taking the highlight away; ending a drag.
    int32_t SelectionCharWidth(std::u16string_view row, size_t i);
    void ReapplyHighlight();
    void HideHighlight();
    void EndDrag(bool bLockAfter);
    // Returns fontTo (the run time's own fonts are reached by reference, not shared).
    host::StdFont& CopyFont(host::StdFont& fontFrom, host::StdFont& fontTo);
    host::FontRef& EnsureFontText();

    host::Host& host_;  // not owned; outlives the control

    // State, in declaration order of the control.
    std::unique_ptr<clsLines> objLines;           // the history, newest first
    std::array<int32_t, 256> aWidths{};           // width of each ANSI code, scale units
    int32_t nLineHeight = 0;                      // height of "Z", scale units
    int32_t nCalcGen = 0;                         // layout generation; only ever grows
    int32_t nMaxMargin = 0;                       // backs MaxMargin
    int32_t nNumLines = 0;                        // backs NumLines
    host::OleColor colorFore = 0;                 // backs ForeColor
    host::OleColor colorBack = 0;                 // backs BackColor
    bool bLockDisplay = false;                    // while True AddLine queues
    host::FontRef fontText;                       // backs Font; created on first use
    bool bSelecting = false;                      // a drag is in progress (implies the lock)
    host::Collection<std::u16string> colPending;  // queued lines, oldest first
    std::unique_ptr<host::Collection<std::u16string>> colRows;  // snapshot; only during a drag
    SelPoints selPoints;                          // the two ends of the selection
    host::RegionHandle hSelRgn = 0;               // region shown inverted; 0 when none is
    bool bReleasing = false;                      // the release is raising StringSelected and
                                                  // pushing the queue: moves and releases wait
    bool bPushing = false;                        // PushLine is bringing vPos in step: its
                                                  // own last pass draws, Change need not
    int32_t nWheelCarry = 0;                      // wheel delta short of a notch, carried to
                                                  // the next turn; |value| < kWheelDelta

    // Not part of the control's state: caches of the layout code.
    // The width of every character: aWidths for those with an ANSI code, measured on
    // pctDisplay (and kept until the next MeasureChars) for the rest.
    std::unique_ptr<layout::CharWidths> charWidths_;
    std::u16string printScratch_;  // BrokenLine of the line being printed
    std::unique_ptr<layout::PictureRecord> picture_;  // what the buffer holds
    bool fullPassOnly_ = false;  // tests only: every push takes the full pass
    bool batchLineByLine_ = false;  // tests only: queued lines go in one PushLine each
    int64_t fontCopies_ = 0;     // CopyFont calls so far
};

}  // namespace ambrel
