/*
 * Keeps the map from device context handles to registered rasters and carries out a blit by
 * looking both of its handles up there.
 */
#include "host/headless/HeadlessGdi.h"

namespace ambrel::headless {

host::DcHandle HeadlessGdi::RegisterRaster(HeadlessRaster& raster) {
    const host::DcHandle dc = nextDc_++;
    rasters_[dc] = &raster;
    return dc;
}

void HeadlessGdi::UnregisterRaster(host::DcHandle dc) { rasters_.erase(dc); }

HeadlessRaster* HeadlessGdi::RasterOf(host::DcHandle dc) const {
    const auto it = rasters_.find(dc);
    return it == rasters_.end() ? nullptr : it->second;
}

void HeadlessGdi::BitBlt(host::DcHandle dest, int32_t x, int32_t y, int32_t width,
                         int32_t height, host::DcHandle src, int32_t srcX, int32_t srcY,
                         uint32_t rop) {
    // Recorded and counted before the checks, so a blit that copies nothing still shows in
    // LastBlit and BlitCount.
    lastBlit_ = Blit{dest, src, x, y, width, height, srcX, srcY, rop};
    ++blitCount_;
    HeadlessRaster* to = RasterOf(dest);
    const HeadlessRaster* from = RasterOf(src);
    if (rop != host::kSrcCopy || !to || !from) return;
    to->CopyFrom(*from, x, y, width, height, srcX, srcY);
}

}  // namespace ambrel::headless
