// Opaque GDI handles and the GDI calls the control makes directly: the bit-block copy
// of the drawing pass and the regions of the selection highlight. Results of these
// calls are not examined by the control.
#pragma once
#include <cstdint>

namespace ambrel::host {

// A device context of a surface (its hDC).
using DcHandle = uintptr_t;
// A region handle; 0 is "no region".
using RegionHandle = uintptr_t;

constexpr uint32_t kSrcCopy = 0x00CC0020u;
constexpr int32_t kRgnOr = 2;
constexpr int32_t kRgnXor = 3;

class Gdi {
public:
    virtual ~Gdi() = default;
    virtual void BitBlt(DcHandle dest, int32_t x, int32_t y, int32_t width, int32_t height,
                        DcHandle src, int32_t srcX, int32_t srcY, uint32_t rop) = 0;
    virtual RegionHandle CreateRectRgn(int32_t left, int32_t top, int32_t right,
                                       int32_t bottom) = 0;
    virtual int32_t CombineRgn(RegionHandle dest, RegionHandle src1, RegionHandle src2,
                               int32_t mode) = 0;
    virtual bool InvertRgn(DcHandle dc, RegionHandle rgn) = 0;
    virtual bool DeleteObject(RegionHandle rgn) = 0;
    // GetSystemMetrics(SM_CXVSCROLL), in pixels.
    virtual int32_t CxVScroll() = 0;
};

}  // namespace ambrel::host
