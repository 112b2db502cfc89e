// The colour runs of a line's visible text, as a line record keeps them.
//
// A run colours the code units from its start up to the next run's start (or the end of
// the text). A colour code is one of:
//   0..255             an entry of the 256-colour table (text/Palette.h);
//   kControlFore/Back  the control's ForeColor / BackColor at drawing time, so text in
//                      the default colours follows later puts of those properties;
//   kTrueColor | k     entry k of the line's own table of true colours.
// Inverse is already applied: fore and back are the colours to draw.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/Color.h"
#include "host/PrintRun.h"

namespace ambrel::text {

using ColorCode = uint16_t;

constexpr ColorCode kControlFore = 0x100;
constexpr ColorCode kControlBack = 0x101;
constexpr ColorCode kTrueColor = 0x8000;
// Entries a line's true-colour table can hold: every index below kTrueColor.
constexpr size_t kMaxTrueColors = 0x7FFF;

struct ColorRun {
    uint32_t start;  // code unit of the visible text
    ColorCode fore;
    ColorCode back;
};
static_assert(sizeof(ColorRun) == 8, "a run costs at most 8 bytes");

inline bool operator==(const ColorRun& a, const ColorRun& b) {
    return a.start == b.start && a.fore == b.fore && a.back == b.back;
}

// The colour a code stands for, given the control's current colours and the line's
// true colours (0x00BBGGRR each). A true-colour index outside the table gives fore for
// a foreground code, back for a background one: isBack says which this code is.
host::OleColor ResolveColor(ColorCode code, bool isBack, host::OleColor controlFore,
                            host::OleColor controlBack, const std::vector<uint32_t>& trueColors);

// The runs of the row [rowBegin, rowEnd) of a line, in resolved colours, their starts
// counted from rowBegin: what the surface's PrintRuns takes, put in row in place of what
// it held (a caller printing row after row reuses one vector). A line without runs gives
// none (the row prints in the control's colours).
void RowRunsInto(std::vector<host::PrintRun>& row, const std::vector<ColorRun>& runs,
                 const std::vector<uint32_t>& trueColors, uint32_t rowBegin, uint32_t rowEnd,
                 host::OleColor controlFore, host::OleColor controlBack);

}  // namespace ambrel::text
