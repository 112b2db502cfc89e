// AmbrelBox: the log-view control. It is the face the run time and the container see:
// the public members, the events and the run time's callbacks, each a short call into
// one of the parts that own the state, and the font.
//
//   control/    the members and callbacks (this class), the history (History), the
//               history window's rule, the key and wheel rules, the font and the
//               property bag (FontMembers.cpp, PropertyPersistence.cpp)
//   layout/     the picture (LinePicture): metrics, wrap, walk, drawing pass, resize
//   selection/  the drag (Drag): snapshot, hit test, selected text, highlight
//   store/      the line records the history holds
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/History.h"
#include "host/Collection.h"
#include "host/Color.h"
#include "host/Host.h"
#include "host/PropertyBag.h"
#include "host/Variant.h"
#include "layout/LinePicture.h"
#include "selection/Drag.h"

namespace ambrel {

class clsLine;

class AmbrelBox final : public host::ControlEvents, public host::AccessibleList {
public:
    // Initialize: defaults, colours on both surfaces, a new line list and queue, and the
    // character measurement. Nothing is drawn and vPos is not touched.
    explicit AmbrelBox(host::Host& host);
    // Terminate: the line list is released. A drag in progress is not finished.
    ~AmbrelBox() override;
    AmbrelBox(const AmbrelBox&) = delete;
    AmbrelBox& operator=(const AmbrelBox&) = delete;

    // Public members. Arguments are by reference as the interface passes them; the
    // NumLines and MaxMargin puts write their clamped value back.
    host::FontRef Font();
    void SetFont(host::FontRef& fontNew);
    bool LockDisplay() const { return history_.LockDisplay(); }
    void SetLockDisplay(host::Variant& bNew);
    host::OleColor ForeColor() const { return picture_.ForeColor(); }
    void SetForeColor(host::OleColor& colorNew);
    host::OleColor BackColor() const { return picture_.BackColor(); }
    void SetBackColor(host::OleColor& colorNew);
    int32_t NumLines() const { return history_.NumLines(); }
    void SetNumLines(int32_t& nNew);
    int32_t MaxMargin() const { return picture_.MaxMargin(); }
    void SetMaxMargin(int32_t& nNew);
    void Refresh();
    void Clear();
    void AddLine(const std::u16string& sLine);
    // pctBuffer brought up to the history when passes went undrawn while the display was
    // not shown: a container's print or preview copies the buffer at any time.
    void CatchUpBuffer() { picture_.CatchUpBuffer(drag_.Region()); }

    // Property bag events, called by the run time on behalf of the container.
    void ReadProperties(host::PropertyBag& propBag);
    void WriteProperties(host::PropertyBag& propBag);

    // Events of the control and its children (host::ControlEvents).
    void Resize() override;
    void DisplayPaint() override;
    void DisplayMouseDown(int16_t button, int16_t shift, float& x, float& y) override;
    void DisplayMouseMove(int16_t button, int16_t shift, float& x, float& y) override;
    void DisplayMouseUp(int16_t button, int16_t shift, float& x, float& y) override;
    void VPosChange() override;
    void MouseWheel(int32_t delta, int32_t linesPerNotch) override;
    bool KeyDown(int16_t keyCode, int16_t shift) override;

    // The lines as accessibility clients see them (host::AccessibleList).
    int32_t ChildCount() const override;
    std::u16string ChildName(int32_t child) const override;
    bool ChildInView(int32_t child, host::ScaleRect& rows) override;
    int32_t ChildAt(float x, float y) override;

private:
    friend struct AmbrelBoxProbe;  // tests reach the parts through it

    void DrawLines();  // the picture's full pass with the drag's highlight
    // The walk with each line's history index, until take returns true.
    void WalkInView(const std::function<bool(int32_t record, clsLine& line, double y)>& take);
    // Ends a drag: the drag's state reset, the lock as given.
    void EndDrag(bool bLockAfter);
    // Returns fontTo (the run time's own fonts are reached by reference, not shared).
    host::StdFont& CopyFont(host::StdFont& fontFrom, host::StdFont& fontTo);
    host::FontRef& EnsureFontText();

    host::Host& host_;  // not owned; outlives the control

    // The parts, each the owner of its state. The history draws through the picture with
    // the drag's highlight; the picture walks the history's lines; the drag reads the
    // picture's rows and widths.
    History history_;
    layout::LinePicture picture_;
    Drag drag_;

    // State of the face itself.
    host::FontRef fontText;  // backs Font; created on first use
    int32_t wheelCarry_ = 0;  // wheel delta short of a notch, carried to the next turn;
                              // |value| < kWheelDelta
};

}  // namespace ambrel
