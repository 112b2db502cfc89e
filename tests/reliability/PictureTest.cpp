// The picture test on the headless run time: after every step of a random sequence
// (pushes at the newest line and held back, trims, Clear, resizes, font, colour and
// MaxMargin puts, drags with lines queued, paints, lines holding CR or LF, lines many
// rows tall) pctDisplay and pctBuffer read exactly as a full pass of the same state
// leaves them. Two run times: one twip to a pixel with fixed metrics, and fifteen to a
// pixel with the font's own metrics (sizes, bold and italic change them).
//   AMBREL_PICTURE_SEQUENCES, _STEPS, _SEED as for the model test (defaults 150, 60, 1).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/ControlRig.h"
#include "reliability/PictureRun.h"
#include "support/RunSize.h"

namespace ambrel::test {
namespace {

// twips: twips to a pixel; fixedMetrics: characters 10 wide and rows 20 high until a
// font put brings others, otherwise the metrics of the font's attributes.
template <int twips, bool fixedMetrics>
class HeadlessDriver {
public:
    explicit HeadlessDriver(int /*slot*/) : rig_(Options()) {
        if (!fixedMetrics) {
            // The rig fixes metrics; a fresh font put brings the attributes' own.
            host::FontRef font = rig_.host.NewStdFont();
            rig_.box->SetFont(font);
        }
    }
    AmbrelBox& Box() { return *rig_.box; }
    host::Host& Host() { return rig_.host; }
    void Resize(int w, int h) { rig_.Resize(static_cast<float>(w * twips), static_cast<float>(h * twips)); }
    void Paint() { rig_.host.DeliverPaint(); }
    void UserScroll(int32_t v) { rig_.host.UserScrollTo(v); }
    void Wheel(int32_t delta, int32_t perNotch) { rig_.host.DeliverMouseWheel(delta, perNotch); }
    void MouseDown(int16_t b, float x, float y) { rig_.host.DeliverMouseDown(b, 0, x * twips, y * twips); }
    void MouseMove(int16_t b, float x, float y) { rig_.host.DeliverMouseMove(b, 0, x * twips, y * twips); }
    void MouseUp(int16_t b, float x, float y) { rig_.host.DeliverMouseUp(b, 0, x * twips, y * twips); }
    void SetFontMetrics(int charWidth, int rowHeight) {
        if (fixedMetrics)
            rig_.host.SetFontMetrics(SameWidths(static_cast<float>(charWidth)), static_cast<float>(rowHeight));
    }
    int TakeEventError() {
        rig_.host.ClearErrors();
        return 0;
    }
    size_t ShownForms() { return rig_.host.ShownForms().size(); }
    void OnStringSelected(std::function<void()> f) {
        rig_.host.onStringSelected = [f = std::move(f)](std::u16string&) { f(); };
    }
    std::vector<uint32_t> DisplayPixels() { return rig_.host.DisplaySurface().Raster().Pixels(); }
    std::vector<uint32_t> BufferPixels() { return rig_.host.BufferSurface().Raster().Pixels(); }
    int DisplayWidth() { return rig_.host.DisplaySurface().Raster().Width(); }

private:
    static RigOptions Options() {
        RigOptions o;
        o.host.twipsPerPixelX = twips;
        o.host.twipsPerPixelY = twips;
        o.host.scaleWidth = 217.0f * twips;
        o.host.scaleHeight = 100.0f * twips;
        return o;
    }
    ControlRig rig_;
};

template <typename Driver>
void RunPictures(const char* what) {
    EXPECT_EQ(RunSized("AMBREL_PICTURE", 150, 60, std::string("picture test (") + what + ")",
                       [](const RunSize& size, int64_t& stepsRun) {
                           return picture::RunSequences<Driver>(size.seed, size.sequences,
                                                                size.steps, true, stepsRun);
                       }),
              "");
}

TEST(Pictures, AfterEveryStepTheDisplayIsTheFullPassPictureWithFixedMetrics) {
    RunPictures<HeadlessDriver<1, true>>("one twip a pixel, fixed metrics");
}

TEST(Pictures, AfterEveryStepTheDisplayIsTheFullPassPictureWithTheFontsOwnMetrics) {
    RunPictures<HeadlessDriver<15, false>>("fifteen twips a pixel, the font's metrics");
}

}  // namespace
}  // namespace ambrel::test
