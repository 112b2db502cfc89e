// A picture surface of the run time (pctBuffer, pctDisplay). Coordinates and sizes are
// in the control's scale units (twips): the control and both surfaces share one scale.
#pragma once
#include <string>

#include "host/Color.h"
#include "host/Gdi.h"
#include "host/StdFont.h"

namespace ambrel::host {

class Surface {
public:
    virtual ~Surface() = default;

    // Fills the surface (its persistent image, when it has one) with BackColor and
    // puts the print position at (0, 0).
    virtual void Cls() = 0;
    virtual float CurrentX() const = 0;
    virtual void SetCurrentX(float x) = 0;
    virtual float CurrentY() const = 0;
    virtual void SetCurrentY(float y) = 0;
    // Prints text at (CurrentX, CurrentY) in Font and ForeColor; every CR LF starts a
    // new row at x = 0, one TextHeight lower. Rows outside the surface are clipped.
    virtual void Print(const std::u16string& text) = 0;
    virtual float TextWidth(const std::u16string& text) = 0;
    virtual float TextHeight(const std::u16string& text) = 0;

    virtual OleColor ForeColor() const = 0;
    virtual void SetForeColor(OleColor c) = 0;
    virtual OleColor BackColor() const = 0;
    virtual void SetBackColor(OleColor c) = 0;

    // The surface's own font object (never shared with another holder).
    virtual StdFont& Font() = 0;

    virtual float Left() const = 0;
    virtual void SetLeft(float v) = 0;
    virtual float Top() const = 0;
    virtual void SetTop(float v) = 0;
    virtual float Width() const = 0;
    virtual void SetWidth(float v) = 0;
    virtual float Height() const = 0;
    virtual void SetHeight(float v) = 0;

    virtual bool AutoRedraw() const = 0;
    // The device context to copy from (persistent image) or draw on (screen).
    virtual DcHandle hDC() = 0;
};

}  // namespace ambrel::host
