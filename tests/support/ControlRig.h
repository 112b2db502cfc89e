// A control on the headless run time with fixed metrics, and readers of its picture.
//
// By default one twip is one pixel, every character is 10 wide and a row is 20 high,
// so positions in tests read as plain numbers.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "control/AmbrelBox.h"
#include "support/AmbrelBoxProbe.h"
#include "host/headless/HeadlessHost.h"
#include "support/ErrorOf.h"

namespace ambrel::test {

inline std::array<float, 256> SameWidths(float px) {
    std::array<float, 256> w;
    w.fill(px);
    return w;
}

struct RigOptions {
    headless::HeadlessOptions host = [] {
        headless::HeadlessOptions o;
        o.twipsPerPixelX = 1;
        o.twipsPerPixelY = 1;
        o.scaleWidth = 217;  // 200 for text, 17 for the scroll bar
        o.scaleHeight = 100;
        return o;
    }();
    float charWidthPx = 10;
    float rowHeightPx = 20;
};

struct ControlRig {
    explicit ControlRig(const RigOptions& o = {})
        : options(o), host(o.host) {
        host.SetFontMetrics(SameWidths(o.charWidthPx), o.rowHeightPx);
        box = std::make_unique<AmbrelBox>(host);
    }

    // The container's resize to the current size.
    void Resize() { host.DeliverResize(host.ScaleWidth(), host.ScaleHeight()); }
    void Resize(float w, float h) { host.DeliverResize(w, h); }
    // 5 rows of 20 on a 400 x 100 display, 383 of it for text, holding lines 1..30 of a
    // 50-line limit (line i's text is text(i)), the newest at the bottom.
    void ShowThirtyLines(std::u16string (*text)(int)) {
        Resize(400, 100);
        int32_t fifty = 50;
        box->SetNumLines(fifty);
        for (int i = 1; i <= 30; ++i) box->AddLine(text(i));
    }

    // The display read as text rows from the bottom edge up: row 1 is the band of one
    // row height at the bottom. Each character cell is 'x' where the cell's centre holds
    // the fore colour and ' ' elsewhere; trailing blanks are dropped.
    std::vector<std::string> Rows() {
        const auto& r = host.DisplaySurface().Raster();
        const int cell = static_cast<int>(options.charWidthPx);
        const int row = static_cast<int>(options.rowHeightPx);
        const headless::Rgb ink = headless::ResolveColor(box->ForeColor());
        std::vector<std::string> rows;
        for (int bottom = r.Height(); bottom - row >= 0; bottom -= row) {
            std::string s;
            for (int x = cell / 2; x < r.Width(); x += cell)
                s += r.Pixel(x, bottom - row / 2) == ink ? 'x' : ' ';
            s.erase(s.find_last_not_of(' ') + 1);
            rows.push_back(s);
        }
        return rows;
    }
    // True when no pixel of the display holds anything but the background colour.
    bool DisplayIsBlank() {
        const auto& r = host.DisplaySurface().Raster();
        const headless::Rgb back = headless::ResolveColor(box->BackColor());
        for (headless::Rgb p : r.Pixels())
            if (p != back) return false;
        return true;
    }

    clsLines& Lines() { return AmbrelBoxProbe::HistoryOf(*box).Lines(); }
    int32_t& CalcGen() { return AmbrelBoxProbe::PictureOf(*box).CalcGen(); }
    // The history's texts, oldest first.
    std::vector<std::u16string> History() {
        std::vector<std::u16string> texts;
        for (clsLine& line : Lines()) texts.emplace_back(line.Text());
        return texts;
    }
    // The host's LockDisplay put.
    void SetLock(bool on) {
        host::Variant v = host::Variant::Bool(on);
        box->SetLockDisplay(v);
    }

    RigOptions options;
    headless::HeadlessHost host;
    std::unique_ptr<AmbrelBox> box;
};

}  // namespace ambrel::test
