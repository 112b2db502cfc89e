// The model test on the Windows run time: the same random sequences and the same
// model, with the control on a real form window and the scroll bar a real SCROLLBAR
// control, driven through window messages. Fewer and shorter sequences than headless
// (every step draws with GDI under Wine); no flood past the scroll bar's range and no
// right or middle press (the About dialog's modal loop would wait for a user).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "reliability/HistoryModelRun.h"
#include "win32/Win32StepDriver.h"

namespace ambrel::test {
namespace {

class Win32Driver : public Win32StepDriver {
public:
    Win32Driver() : Win32StepDriver(217, 100) {}
    int TakeEventError() {
        auto& errors = rig_.callbacks.errors;
        const int e = errors.empty() ? 0 : static_cast<int>(errors.front().Number());
        errors.clear();
        return e;
    }
};

// AMBREL_WIN32_MODEL_SEQUENCES, _STEPS and _SEED, as for the headless model test.
TEST(Win32HistoryModel, RandomSequencesAgreeWithTheModelAndLoseNoLine) {
    EXPECT_EQ(model::RunSizedSequences<Win32Driver>("AMBREL_WIN32_MODEL", 100, 50, false, false,
                                                    "model test on the Windows run time"),
              "");
}

}  // namespace
}  // namespace ambrel::test
