// ReadProperties and WriteProperties: the twelve property-bag keys of the control.
// Keys, written types and defaults are the control's stored format; a default has the
// same value and type on reading and on writing, even where it differs from the type
// written (MaxMargin and NumLines are written as VT_I4 against a VT_I2 default, FontSize
// as VT_CY against a VT_R8 default).
#include "control/AmbrelBox.h"
#include "control/FontAttributes.h"
#include "host/Arith.h"

namespace ambrel {

namespace {

using host::Variant;

Variant FontDefault(int32_t dispId) {
    switch (dispId) {
        case host::kFontCharset: return Variant::I2(0);
        case host::kFontName: return Variant::Bstr(u"MS Sans Serif");
        case host::kFontSize: return Variant::R8(8.25);
        case host::kFontWeight: return Variant::I2(400);
        default: return Variant::Bool(false);  // Bold, Italic, Strikethrough, Underline
    }
}

const Variant kMaxMarginDefault = Variant::I2(15);
const Variant kNumLinesDefault = Variant::I2(20);
const Variant kForeColorDefault = Variant::I4(static_cast<int32_t>(host::kSysButtonText));
const Variant kBackColorDefault = Variant::I4(static_cast<int32_t>(host::kSysButtonFace));

}  // namespace

void AmbrelBox::ReadProperties(host::PropertyBag& propBag) {
    // Stored as read: no floor of 1 for the limits, no check of the colours. A value
    // that does not convert ends the read here; the fields before it keep what was read.
    picture_.StoreMaxMargin(host::ToI4(propBag.Read(u"MaxMargin", kMaxMarginDefault)));
    history_.StoreNumLines(host::ToI4(propBag.Read(u"NumLines", kNumLinesDefault)));
    picture_.StoreForeColor(
        static_cast<host::OleColor>(host::ToI4(propBag.Read(u"ForeColor", kForeColorDefault))));
    picture_.StoreBackColor(
        static_cast<host::OleColor>(host::ToI4(propBag.Read(u"BackColor", kBackColorDefault))));

    // The font converts each value itself, as its own put does.
    for (const persist::FontAttribute& a : persist::kFontAttributes) {
        const Variant value = propBag.Read(a.key, FontDefault(a.dispId));
        EnsureFontText()->PutProperty(a.dispId, value);
    }

    // The measuring font decides the widths: when the bag brings another one, every line
    // already wrapped is wrapped again with the new widths when it is next drawn.
    const auto measuredBefore = persist::AttributeValues(host_.Display().Font());
    CopyFont(*fontText, host_.Font());
    CopyFont(*fontText, host_.Buffer().Font());
    CopyFont(*fontText, host_.Display().Font());
    if (persist::AttributeValues(host_.Display().Font()) != measuredBefore)
        picture_.NewGeneration();
    picture_.MeasureChars();
    picture_.ShowColors();
    // Nothing is drawn: the container's next resize draws with these settings.
}

void AmbrelBox::WriteProperties(host::PropertyBag& propBag) {
    propBag.Write(u"MaxMargin", Variant::I4(picture_.MaxMargin()), kMaxMarginDefault);
    propBag.Write(u"NumLines", Variant::I4(history_.NumLines()), kNumLinesDefault);
    propBag.Write(u"ForeColor", Variant::I4(static_cast<int32_t>(picture_.ForeColor())),
                  kForeColorDefault);
    propBag.Write(u"BackColor", Variant::I4(static_cast<int32_t>(picture_.BackColor())),
                  kBackColorDefault);

    // From the control's own font, not fontText: changes a host made to the object the
    // Font get returned are saved only once it has been put back.
    for (const persist::FontAttribute& a : persist::kFontAttributes) {
        host::StdFont& own = host_.Font();
        propBag.Write(a.key, host::ChangeType(own.GetProperty(a.dispId), a.type),
                      FontDefault(a.dispId));
    }
}

}  // namespace ambrel
