// One GDI region with one owner: deleted when the owner goes unless released first.
#pragma once
#include <utility>

#include "host/Gdi.h"

namespace ambrel {

class OwnedRegion {
public:
    explicit OwnedRegion(host::Gdi& gdi, host::RegionHandle rgn = 0) noexcept : gdi_(gdi), rgn_(rgn) {}
    ~OwnedRegion() {
        if (rgn_) gdi_.DeleteObject(rgn_);
    }
    OwnedRegion(const OwnedRegion&) = delete;
    OwnedRegion& operator=(const OwnedRegion&) = delete;

    host::RegionHandle Get() const noexcept { return rgn_; }
    // The handle is the caller's from here; the owner holds none.
    host::RegionHandle Release() noexcept { return std::exchange(rgn_, 0); }
    // Deletes the region held (none when 0), then holds rgn.
    void Reset(host::RegionHandle rgn) {
        const host::RegionHandle old = std::exchange(rgn_, rgn);
        if (old) gdi_.DeleteObject(old);
    }

private:
    host::Gdi& gdi_;
    host::RegionHandle rgn_;
};

}  // namespace ambrel
