// The Font property and the mirroring of fontText into the three fonts that do the
// work: the control's own (saved by WriteProperties), pctBuffer's (printing) and
// pctDisplay's (measuring). Mirroring copies attribute values; the four objects stay
// distinct, and the object a host passes in is never kept.
#include "control/AmbrelBox.h"
#include "control/FontAttributes.h"
#include "host/Arith.h"

namespace ambrel {

host::FontRef& AmbrelBox::EnsureFontText() {
    if (!fontText) fontText = host_.NewStdFont();
    return fontText;
}

host::FontRef AmbrelBox::Font() {
    // fontText itself: a host that changes it changes nothing else until it puts it back.
    return EnsureFontText();
}

void AmbrelBox::SetFont(host::FontRef& fontNew) {
    EnsureFontText();
    if (!fontNew) host::RaiseObjectNotSet();  // the first get of the copy has no object
    // A new generation, before anything else changes: every line is wrapped again with
    // the widths measured below when it is next drawn, so no row printed in the new font
    // runs under the scroll bar, also when a step below fails.
    picture_.NewGeneration();
    CopyFont(*fontNew, *fontText);
    CopyFont(*fontText, host_.Font());
    CopyFont(*fontText, host_.Buffer().Font());
    CopyFont(*fontText, host_.Display().Font());
    picture_.MeasureChars();
    DrawLines();
}

host::StdFont& AmbrelBox::CopyFont(host::StdFont& fontFrom, host::StdFont& fontTo) {
    // The surfaces' fonts are theirs alone and change only through here: the record of
    // the last picture tells a font change by this count.
    picture_.FontCopied();
    // One attribute at a time: each put takes effect before the next get, so copying a
    // font onto itself puts every value back unchanged.
    for (const persist::FontAttribute& a : persist::kFontAttributes)
        fontTo.PutProperty(a.dispId, host::ChangeType(fontFrom.GetProperty(a.dispId), a.type));
    return fontTo;
}

}  // namespace ambrel
