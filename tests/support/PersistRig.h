// Fixtures for the font and persistence tests: a control whose fonts measure from their
// attributes (so a font change shows in aWidths and on the raster), and readers of the
// eight attributes of a font.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "control/AmbrelBox.h"
#include "support/AmbrelBoxProbe.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/MapPropertyBag.h"

namespace ambrel::test {

// One twip per pixel; 100 pixels for text left of the 17-pixel scroll bar, 20 rows of
// the default 13-pixel font.
struct FontRig {
    FontRig() : host(Options()), box(std::make_unique<AmbrelBox>(host)) {}

    static headless::HeadlessOptions Options() {
        headless::HeadlessOptions o;
        o.twipsPerPixelX = 1;
        o.twipsPerPixelY = 1;
        o.scaleWidth = 117;
        o.scaleHeight = 260;
        return o;
    }

    void Resize() { host.DeliverResize(host.ScaleWidth(), host.ScaleHeight()); }
    // Resized to the scale, showing one line.
    void ShowLine(const std::u16string& text) {
        Resize();
        box->AddLine(text);
    }
    std::array<int32_t, 256>& Widths() { return AmbrelBoxProbe::PictureOf(*box).Widths(); }
    int32_t LineHeight() { return AmbrelBoxProbe::PictureOf(*box).LineHeight(); }
    host::FontRef& FontText() { return AmbrelBoxProbe::FontText(*box); }
    clsLines& Lines() { return AmbrelBoxProbe::HistoryOf(*box).Lines(); }

    headless::HeadlessHost host;
    std::unique_ptr<AmbrelBox> box;
};

// The eight attributes in dispatch-id order, as the font's gets return them.
inline std::vector<host::Variant> Attributes(host::StdFont& f) {
    std::vector<host::Variant> out;
    for (int32_t id : {host::kFontName, host::kFontSize, host::kFontBold, host::kFontItalic,
                       host::kFontUnderline, host::kFontStrikethrough, host::kFontWeight,
                       host::kFontCharset})
        out.push_back(f.GetProperty(id));
    return out;
}

inline std::vector<host::Variant> DefaultAttributes() {
    host::HeadlessFont f;
    return Attributes(f);
}

}  // namespace ambrel::test
