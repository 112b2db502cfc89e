// The geometry of a Windows child: kept as a rectangle of whole pixels in the parent's
// client coordinates and shown in twips, so a width reads back as the window system
// rounded it. A move keeps the size; a size keeps the top left corner.
#pragma once
#include <windows.h>

#include <utility>

#include "host/Errors.h"
#include "host/win32/TwipScale.h"

namespace ambrel::win32 {

template <class Contract>
class PixelPlacement : public Contract {
public:
    float Left() const override { return scale_.TwipsX(bounds_.left); }
    void SetLeft(float v) override { Move(bounds_.left, bounds_.right, scale_.PixelsX(v)); }
    float Top() const override { return scale_.TwipsY(bounds_.top); }
    void SetTop(float v) override { Move(bounds_.top, bounds_.bottom, scale_.PixelsY(v)); }
    float Width() const override { return scale_.TwipsX(Wide()); }
    void SetWidth(float v) override { Size(bounds_.left, bounds_.right, scale_.PixelsX(v)); }
    float Height() const override { return scale_.TwipsY(High()); }
    void SetHeight(float v) override { Size(bounds_.top, bounds_.bottom, scale_.PixelsY(v)); }

    int Wide() const { return bounds_.right - bounds_.left; }
    int High() const { return bounds_.bottom - bounds_.top; }

protected:
    // contractArgs: Contract's own constructor's.
    template <typename... ContractArgs>
    explicit PixelPlacement(const TwipScale& scale, ContractArgs&&... contractArgs)
        : Contract(std::forward<ContractArgs>(contractArgs)...), scale_(scale) {}
    // Puts bounds_ in place: runs after every write of the geometry.
    virtual void ApplyBounds() = 0;

    const TwipScale& scale_;
    RECT bounds_{};

private:
    // One axis of bounds_: the near edge to `to`, the far one with it.
    void Move(LONG& nearEdge, LONG& farEdge, int to) {
        const LONG size = farEdge - nearEdge;
        nearEdge = to;
        farEdge = to + size;
        ApplyBounds();
    }
    // One axis of bounds_ to `size` pixels from its near edge; below 0 raises "invalid
    // property value".
    void Size(LONG nearEdge, LONG& farEdge, int size) {
        if (size < 0) host::RaiseInvalidPropertyValue();
        farEdge = nearEdge + size;
        ApplyBounds();
    }
};

}  // namespace ambrel::win32
