// Test access to the control's private state and procedures (AmbrelBox befriends this
// struct). One definition for the whole test program: add accessors here, never a
// second AmbrelBoxProbe elsewhere.
#pragma once
#include "control/AmbrelBox.h"
#include "layout/Picture.h"
#include "store/clsLines.h"

namespace ambrel {

struct AmbrelBoxProbe {
    static clsLines& Lines(AmbrelBox& b) { return *b.objLines; }
    static std::array<int32_t, 256>& Widths(AmbrelBox& b) { return b.aWidths; }
    static int32_t& LineHeight(AmbrelBox& b) { return b.nLineHeight; }
    static int32_t& CalcGen(AmbrelBox& b) { return b.nCalcGen; }
    static int32_t& MaxMargin(AmbrelBox& b) { return b.nMaxMargin; }
    static int32_t& NumLines(AmbrelBox& b) { return b.nNumLines; }
    static bool& LockDisplay(AmbrelBox& b) { return b.bLockDisplay; }
    static bool& Selecting(AmbrelBox& b) { return b.bSelecting; }
    static host::Collection<std::u16string>& Pending(AmbrelBox& b) { return b.colPending; }
    static host::FontRef& FontText(AmbrelBox& b) { return b.fontText; }
    static SelPoints& Points(AmbrelBox& b) { return b.selPoints; }
    static host::RegionHandle& SelRgn(AmbrelBox& b) { return b.hSelRgn; }
    static std::unique_ptr<host::Collection<std::u16string>>& Rows(AmbrelBox& b) {
        return b.colRows;
    }

    // Every push takes the full pass: the picture the reuse of the last one must equal.
    static void SetFullPassOnly(AmbrelBox& b, bool on) { b.fullPassOnly_ = on; }
    // Queued lines go in one PushLine each: what a batch must leave exactly.
    static void SetBatchLineByLine(AmbrelBox& b, bool on) { b.batchLineByLine_ = on; }

    static void PushLine(AmbrelBox& b, const std::u16string& s, bool add) { b.PushLine(s, add); }
    static void MeasureChars(AmbrelBox& b) { b.MeasureChars(); }
    static void WrapLine(AmbrelBox& b, clsLine& line) { b.WrapLine(line); }
    static void DrawLines(AmbrelBox& b) { b.DrawLines(); }
    // The pass a push or a batch ends with, and the record of the picture it starts from:
    // the bench replays a batch's drawing from the record the batch began with.
    static void DrawPushed(AmbrelBox& b) { b.DrawPushed(false); }
    static layout::PictureRecord& Picture(AmbrelBox& b) { return *b.picture_; }
    static void SnapshotRows(AmbrelBox& b) { b.SnapshotRows(); }
    static void HitTest(AmbrelBox& b, float& x, float& y) { b.HitTest(x, y); }
    static void DrawSelection(AmbrelBox& b) { b.DrawSelection(); }
    static void Walk(AmbrelBox& b, const std::function<void(clsLine&, double)>& take) {
        b.Walk(take);
    }
};

}  // namespace ambrel
