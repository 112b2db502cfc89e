// The record of the last picture the drawing pass left in pctBuffer: which line it
// printed at which pixel row, and everything else the picture depends on. A push
// compares it with the new walk to move the pixels it can keep instead of printing
// them again. It holds one entry per line the walk took, so it grows with the visible
// rows, never with the history.
#pragma once
#include <cstdint>
#include <vector>

#include "host/Color.h"

namespace ambrel::layout {

// What a picture depends on besides its lines. Two pictures with equal keys print
// the same line at the same pixel row the same way.
struct PictureKey {
    float scaleWidth = 0, scaleHeight = 0;  // the control's client size
    float bufferWidth = 0, bufferHeight = 0;
    int32_t pixelWidth = 0, pixelHeight = 0;  // the size copied to the display
    int16_t scaleMode = 0;
    host::OleColor fore = 0, back = 0, bufferFore = 0, bufferBack = 0;
    int32_t lineHeight = 0, calcGen = 0, maxMargin = 0;
    float barWidth = 0;
    int32_t rowPixels = 0;  // the buffer's pitch; 0 when it has none
    int64_t fontCopies = 0;  // font copies made so far: the buffer's font changes only by one
    bool operator==(const PictureKey&) const = default;
};

// One line the walk took: its pixel rows are [top, top + rows * rowPixels).
struct PictureLine {
    uint64_t stamp = 0;  // clsLine::Stamp when it was printed
    int32_t top = 0;
    int32_t rows = 0;
    bool plain = false;  // clsLine::IsPlainWrap: its printed rows are its rows
};

// Pixel rows [top, bottom) of the buffer.
struct PixelBand {
    int64_t top = 0, bottom = 0;
};

struct PictureRecord {
    bool valid = false;  // the buffer holds exactly this picture
    PictureKey key;
    std::vector<PictureLine> lines;  // in walk order, newest first
};

}  // namespace ambrel::layout
