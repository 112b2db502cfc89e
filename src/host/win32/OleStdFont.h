// The standard font of the Windows run time: a real OLE standard font object
// (OleCreateFontIndirect). Attributes are read and written through its IDispatch by
// dispatch id, so the conversions, refusals and the Bold/Weight link are oleaut32's own;
// the GDI font for drawing comes from its IFont.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <functional>
#include <memory>

#include "host/StdFont.h"
#include "host/win32/ComPtr.h"

namespace ambrel::win32 {

class OleStdFont final : public host::StdFont {
public:
    // A font with the standard defaults: "MS Sans Serif", 8.25 points, weight 400,
    // character set 0, no bold, italic, underline or strikethrough.
    static std::shared_ptr<OleStdFont> CreateDefault();
    // Wraps an existing font object (one a container passed in); takes a reference.
    explicit OleStdFont(ComPtr<IFont> font);
    ~OleStdFont() override;
    OleStdFont(const OleStdFont&) = delete;
    OleStdFont& operator=(const OleStdFont&) = delete;

    host::Variant GetProperty(int32_t dispId) override;
    void PutProperty(int32_t dispId, const host::Variant& value) override;

    // The GDI font of the current attributes. Owned by the font object, which replaces
    // it when an attribute changes and deletes the old one unless it is still held.
    // Whoever keeps it beyond the call (selected into a DC) holds it with
    // Font()->AddRefHfont, asks for Handle() again before each use, and lets go
    // (ReleaseHfont, once it is no longer selected) in the notice given before every
    // put: released after the change instead, the old font would outlive it, since the
    // font object then leaves its deletion to its own later clean-up.
    HFONT Handle() const;
    // Called before every put; one keeper only (the surface drawing in this font).
    void SetBeforeChange(std::function<void()> notice) { beforeChange_ = std::move(notice); }
    IFont* Font() const { return font_.Get(); }
    IDispatch* Dispatch() const { return dispatch_.Get(); }

private:
    ComPtr<IFont> font_;
    ComPtr<IDispatch> dispatch_;
    std::function<void()> beforeChange_;
};

}  // namespace ambrel::win32
