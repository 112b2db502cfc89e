// Where a child of the control window stands inside it, in the control's scale units:
// the geometry the scroll bar and the picture surfaces share. Width and Height may be
// read back different from what was set (a real window rounds them to whole pixels).
#pragma once

namespace ambrel::host {

class Placed {
public:
    virtual ~Placed() = default;
    virtual float Left() const = 0;
    virtual void SetLeft(float v) = 0;
    virtual float Top() const = 0;
    virtual void SetTop(float v) = 0;
    virtual float Width() const = 0;
    virtual void SetWidth(float v) = 0;
    virtual float Height() const = 0;
    virtual void SetHeight(float v) = 0;
};

}  // namespace ambrel::host
