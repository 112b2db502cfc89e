// Random operation sequences on the control and on HistoryModel side by side, on the
// headless run time. After every step the control's lines, scroll bar, lock, drag
// state, queue and limits agree with the model, the errors raised are the ones the
// model expects, and no line the host added is lost: every line is in the history, in
// the queue, or was dropped by the limit or by Clear, and none is there twice. A few
// sequences take the history past 32,767 lines (some past 65,535), in a small view.
//
// Sequences are seeded and reproducible. A failure prints its seed and the shortest
// sequence found by removing steps while it still fails.
//   AMBREL_MODEL_SEQUENCES  sequences to run (default 300)
//   AMBREL_MODEL_STEPS      steps per sequence (default 60)
//   AMBREL_MODEL_SEED       seed of the first sequence (default 1); sequence i uses
//                           seed + i, so a printed seed reruns alone with
//                           AMBREL_MODEL_SEED=<seed> AMBREL_MODEL_SEQUENCES=1
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/ControlRig.h"
#include "reliability/HistoryModelRun.h"

namespace ambrel::test {
namespace {

// The headless run time, one twip to a pixel, characters 10 wide and rows 20 high
// until a font put brings other metrics.
class HeadlessDriver {
public:
    AmbrelBox& Box() { return *rig_.box; }
    host::Host& Host() { return rig_.host; }
    void Resize(int w, int h) { rig_.Resize(static_cast<float>(w), static_cast<float>(h)); }
    void Paint() { rig_.host.DeliverPaint(); }
    void UserScroll(int32_t v) { rig_.host.UserScrollTo(v); }
    void Wheel(int32_t delta, int32_t perNotch) { rig_.host.DeliverMouseWheel(delta, perNotch); }
    void MouseDown(int16_t button, float x, float y) { rig_.host.DeliverMouseDown(button, 0, x, y); }
    void MouseMove(int16_t button, float x, float y) { rig_.host.DeliverMouseMove(button, 0, x, y); }
    void MouseUp(int16_t button, float x, float y) { rig_.host.DeliverMouseUp(button, 0, x, y); }
    void SetFontMetrics(int charWidth, int rowHeight) {
        rig_.host.SetFontMetrics(SameWidths(static_cast<float>(charWidth)), static_cast<float>(rowHeight));
    }
    int TakeEventError() {
        const auto& errors = rig_.host.Errors();
        const int e = errors.empty() ? 0 : static_cast<int>(errors.front().Number());
        rig_.host.ClearErrors();
        return e;
    }
    size_t ShownForms() { return rig_.host.ShownForms().size(); }
    void OnStringSelected(std::function<void()> f) {
        rig_.host.onStringSelected = [f = std::move(f)](std::u16string&) { f(); };
    }

private:
    ControlRig rig_;
};

TEST(HistoryModel, RandomSequencesAgreeWithTheModelAndLoseNoLine) {
    EXPECT_EQ(model::RunSizedSequences<HeadlessDriver>("AMBREL_MODEL", 300, 60, true, true,
                                                       "model test"),
              "");
}

}  // namespace
}  // namespace ambrel::test
