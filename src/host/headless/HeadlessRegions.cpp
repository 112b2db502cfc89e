// Region calls of the headless run time: every region is an exact RegionSet in pixel
// coordinates, kept in a table under a handle that is never reused, so a deleted or
// unknown handle is refused (as GDI refuses it) instead of naming another region.
#include <map>

#include "host/headless/HeadlessGdi.h"
#include "host/headless/RegionSet.h"

namespace ambrel::headless {

namespace {
// CombineRgn results.
constexpr int32_t kError = 0;
constexpr int32_t kNullRegion = 1;
constexpr int32_t kSimpleRegion = 2;
constexpr int32_t kComplexRegion = 3;
}  // namespace

struct HeadlessGdi::RegionTable {
    std::map<host::RegionHandle, RegionSet> live;
    host::RegionHandle next = 0x40000;  // apart from device context handles

    RegionSet* Find(host::RegionHandle rgn) {
        auto it = live.find(rgn);
        return it == live.end() ? nullptr : &it->second;
    }
};

HeadlessGdi::HeadlessGdi() : regions_(std::make_unique<RegionTable>()) {}
HeadlessGdi::~HeadlessGdi() = default;

host::RegionHandle HeadlessGdi::CreateRectRgn(int32_t left, int32_t top, int32_t right,
                                              int32_t bottom) {
    const host::RegionHandle rgn = regions_->next++;
    regions_->live.emplace(rgn, RegionSet::Rect(left, top, right, bottom));
    return rgn;
}

int32_t HeadlessGdi::CombineRgn(host::RegionHandle dest, host::RegionHandle src1,
                                host::RegionHandle src2, int32_t mode) {
    RegionSet* d = regions_->Find(dest);
    const RegionSet* a = regions_->Find(src1);
    const RegionSet* b = regions_->Find(src2);
    if (!d || !a || !b) return kError;
    if (mode == host::kRgnOr)
        *d = RegionSet::Combine(*a, *b, RegionSet::Op::Or);
    else if (mode == host::kRgnXor)
        *d = RegionSet::Combine(*a, *b, RegionSet::Op::Xor);
    else
        return kError;  // the control uses no other mode
    if (d->Empty()) return kNullRegion;
    return d->Rects().size() == 1 ? kSimpleRegion : kComplexRegion;
}

bool HeadlessGdi::InvertRgn(host::DcHandle dc, host::RegionHandle rgn) {
    HeadlessRaster* raster = RasterOf(dc);
    const RegionSet* region = regions_->Find(rgn);
    if (!raster || !region) return false;
    region->ForEachClippedRow(raster->Width(), raster->Height(),
                              [raster](int32_t y, int32_t left, int32_t right) {
                                  for (int32_t x = left; x < right; ++x)
                                      raster->SetPixel(x, y, raster->Pixel(x, y) ^ 0x00FFFFFFu);
                              });
    return true;
}

bool HeadlessGdi::DeleteObject(host::RegionHandle rgn) { return regions_->live.erase(rgn) != 0; }

const RegionSet* HeadlessGdi::Region(host::RegionHandle rgn) const { return regions_->Find(rgn); }

int32_t HeadlessGdi::LiveRegionCount() const { return static_cast<int32_t>(regions_->live.size()); }

}  // namespace ambrel::headless
