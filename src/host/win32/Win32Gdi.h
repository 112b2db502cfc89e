// The GDI calls the control makes directly, on real device contexts and regions.
// Regions are counted while alive (see GdiObjects.h): the control creates and deletes
// them by handle, so the count is how a test sees a leak.
#pragma once
#include "host/Gdi.h"

namespace ambrel::win32 {

class Win32Gdi final : public host::Gdi {
public:
    void BitBlt(host::DcHandle dest, int32_t x, int32_t y, int32_t width, int32_t height,
                host::DcHandle src, int32_t srcX, int32_t srcY, uint32_t rop) override;
    host::RegionHandle CreateRectRgn(int32_t left, int32_t top, int32_t right,
                                     int32_t bottom) override;
    int32_t CombineRgn(host::RegionHandle dest, host::RegionHandle src1,
                       host::RegionHandle src2, int32_t mode) override;
    bool InvertRgn(host::DcHandle dc, host::RegionHandle rgn) override;
    bool DeleteObject(host::RegionHandle rgn) override;
    int32_t CxVScroll() override;
};

}  // namespace ambrel::win32
