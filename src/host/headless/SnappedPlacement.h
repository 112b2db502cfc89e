// The geometry of a headless child: kept in twips, each value snapped to whole pixels
// as a window's is.
#pragma once
#include <utility>

#include "host/headless/Twips.h"

namespace ambrel::headless {

template <class Contract>
class SnappedPlacement : public Contract {
public:
    float Left() const override { return left_; }
    void SetLeft(float v) override { left_ = twips_.SnapX(v); }
    float Top() const override { return top_; }
    void SetTop(float v) override { top_ = twips_.SnapY(v); }
    float Width() const override { return width_; }
    void SetWidth(float v) override {
        width_ = twips_.SnapX(v);
        Resized();
    }
    float Height() const override { return height_; }
    void SetHeight(float v) override {
        height_ = twips_.SnapY(v);
        Resized();
    }

protected:
    // contractArgs: Contract's own constructor's.
    template <typename... ContractArgs>
    explicit SnappedPlacement(const Twips& twips, ContractArgs&&... contractArgs)
        : Contract(std::forward<ContractArgs>(contractArgs)...), twips_(twips) {}
    // Runs after every write of Width or Height.
    virtual void Resized() {}

    const Twips& twips_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace ambrel::headless
