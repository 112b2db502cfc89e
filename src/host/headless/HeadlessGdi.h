// The GDI calls of the headless run time. Device contexts are handles of rasters
// registered by the surfaces; BitBlt with SRCCOPY copies between them.
//
// The region calls (CreateRectRgn, CombineRgn, InvertRgn, DeleteObject) are defined in
// HeadlessRegions.cpp together with RegionTable, the region state they keep.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "host/Gdi.h"
#include "host/headless/HeadlessRaster.h"

namespace ambrel::headless {

class RegionSet;

class HeadlessGdi final : public host::Gdi {
public:
    struct RegionTable;  // defined with the region calls

    HeadlessGdi();
    ~HeadlessGdi() override;

    // A new handle for raster, which must stay registered no longer than it lives.
    host::DcHandle RegisterRaster(HeadlessRaster& raster);
    void UnregisterRaster(host::DcHandle dc);
    // The raster behind a handle; nullptr for a handle that names none.
    HeadlessRaster* RasterOf(host::DcHandle dc) const;

    // Copies with SRCCOPY; any other operation, or a handle that names no raster,
    // does nothing (results are not examined).
    void BitBlt(host::DcHandle dest, int32_t x, int32_t y, int32_t width, int32_t height,
                host::DcHandle src, int32_t srcX, int32_t srcY, uint32_t rop) override;
    host::RegionHandle CreateRectRgn(int32_t left, int32_t top, int32_t right,
                                     int32_t bottom) override;
    int32_t CombineRgn(host::RegionHandle dest, host::RegionHandle src1,
                       host::RegionHandle src2, int32_t mode) override;
    bool InvertRgn(host::DcHandle dc, host::RegionHandle rgn) override;
    bool DeleteObject(host::RegionHandle rgn) override;
    int32_t LiveRegionCount() const;
    // The pixels of a live region, for tests; nullptr for a handle that names none.
    const RegionSet* Region(host::RegionHandle rgn) const;

    int32_t CxVScroll() override { return cxVScroll_; }
    void SetCxVScroll(int32_t px) { cxVScroll_ = px; }

    // The last copy made, for tests that check its size.
    struct Blit {
        host::DcHandle dest = 0, src = 0;
        int32_t x = 0, y = 0, width = 0, height = 0, srcX = 0, srcY = 0;
        uint32_t rop = 0;
    };
    const Blit& LastBlit() const { return lastBlit_; }
    int64_t BlitCount() const { return blitCount_; }

private:
    std::map<host::DcHandle, HeadlessRaster*> rasters_;
    host::DcHandle nextDc_ = 0x1000;
    int32_t cxVScroll_ = 17;
    Blit lastBlit_;
    int64_t blitCount_ = 0;
    std::unique_ptr<RegionTable> regions_;
};

}  // namespace ambrel::headless
