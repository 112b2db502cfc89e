// A wider font over lines already in view, on the Windows run time: real GDI widths,
// and the real pixels of the picture read back. Nothing may be printed in the columns
// the scroll bar covers.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/win32/Win32Rig.h"
#include "host/PropertyBag.h"
#include "layout/BeyondAnsiText.h"

namespace ambrel::test {
namespace {

// A container's bag holding only what a test stores in it.
struct FontBag final : host::PropertyBag {
    std::map<std::u16string, host::Variant> stored;
    host::Variant Read(const std::u16string& name, const host::Variant& defaultValue) override {
        const auto it = stored.find(name);
        return it == stored.end() ? defaultValue : it->second;
    }
    void Write(const std::u16string&, const host::Variant&, const host::Variant&) override {}
};

TEST(Win32FontChange, AWiderFontOverLinesInViewPrintsNothingUnderTheScrollBar) {
    const std::vector<std::u16string> texts = {
        u"12:00:01 service started and keeps going for a while",
        u"12:00:02 connection to the database established, pool of eight",
        u"12:00:03 the newest line, also longer than one row of the old font"};
    struct Road {
        const char* name;
        std::function<void(Win32Rig&)> change;
    };
    const Road roads[] = {
        {"Font put",
         [](Win32Rig& rig) {
             host::FontRef f = rig.host.NewStdFont();
             f->PutProperty(host::kFontName, host::Variant::Bstr(u"Courier New"));
             f->PutProperty(host::kFontSize, host::Variant::R8(10));
             rig.box->SetFont(f);
         }},
        {"ReadProperties", [](Win32Rig& rig) {
             FontBag bag;
             bag.stored[u"FontName"] = host::Variant::Bstr(u"Courier New");
             bag.stored[u"FontSize"] = host::Variant::R8(10);
             rig.box->ReadProperties(bag);
         }}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Win32Rig rig;
        for (const std::u16string& t : texts) rig.box->AddLine(t);
        Pump();
        host::Surface& display = rig.host.Display();
        const float wideBefore = display.TextWidth(u"m");
        road.change(rig);
        rig.box->Refresh();
        Pump();
        ASSERT_GT(display.TextWidth(u"m"), wideBefore);  // the font is wider

        // The rows as GDI measures them, and the printed picture.
        const double room = static_cast<double>(rig.host.ScaleWidth()) - rig.host.VPos().Width();
        for (int32_t i = 1; i <= AmbrelBoxProbe::HistoryOf(*rig.box).Lines().Count(); ++i)
            for (const auto& row : SplitRows(AmbrelBoxProbe::HistoryOf(*rig.box).Lines().Item(i).BrokenLine()))
                EXPECT_LE(static_cast<double>(display.TextWidth(row)), room)
                    << std::string(row.begin(), row.end());
        const auto dc = reinterpret_cast<HDC>(rig.host.Buffer().hDC());
        const win32::TwipScale& s = rig.host.Scale();
        const Pixels buffer =
            Pixels::Of(dc, s.PixelsX(rig.host.Buffer().Width()), s.PixelsY(rig.host.Buffer().Height()));
        RECT bar{};
        GetWindowRect(rig.host.VPosWindow(), &bar);
        MapWindowPoints(nullptr, rig.Display(), reinterpret_cast<POINT*>(&bar), 2);
        ASSERT_LT(bar.left, buffer.Width());
        const uint32_t back = PixelColour(rig.box->BackColor());
        EXPECT_GT(buffer.CountNot(back, RECT{0, 0, bar.left, buffer.Height()}), 0);  // text shows
        EXPECT_EQ(buffer.CountNot(back, RECT{bar.left, 0, buffer.Width(), buffer.Height()}), 0);
    }
}

}  // namespace
}  // namespace ambrel::test
