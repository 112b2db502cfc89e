// A container that lets go of the control from inside a handler the control called: the
// run time holds the control's owner until the delivery has returned, the control
// finishes its step first (the queued lines pushed, the drag's state reset) and only
// then is destroyed, with nothing of it left. Under AddressSanitizer a control freed
// inside its own handler is a use after free; without it the record below shows it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/ControlRig.h"

using namespace ambrel;
using namespace ambrel::test;

namespace {

// What the instance looked like as it was destroyed; it outlives the instance.
struct Farewell {
    bool destroyed = false;
    std::vector<std::u16string> history;  // newest first
    bool selecting = true, locked = true;
    int32_t pending = -1;
    int liveRegions = -1;  // after the control went, before its run time did
    size_t errors = 0;
};

// A control and its run time owned through a count of references, as the COM object
// owns them: the test holds one, and the run time holds more while it delivers.
struct CountedInstance final : ControlRig, host::Owner {
    explicit CountedInstance(Farewell& f) : farewell(f) {
        host.SetOwner(this);
        Resize();
    }
    ~CountedInstance() {
        for (clsLine& line : Lines()) farewell.history.emplace_back(line.Text());
        farewell.selecting = AmbrelBoxProbe::DragOf(*box).Selecting();
        farewell.locked = box->LockDisplay();
        farewell.pending = AmbrelBoxProbe::HistoryOf(*box).Pending().Count();
        farewell.errors = host.Errors().size();
        box.reset();
        farewell.liveRegions = host.Gdi().LiveRegionCount();
        farewell.destroyed = true;
    }
    void Hold() noexcept override { ++refs; }
    void LetGo() noexcept override {
        if (--refs == 0) delete this;
    }

    Farewell& farewell;
    int refs = 1;
};

struct Case {
    const char* what;
    // Starts the delivery during which the host lets go (`letGo`, the test's reference).
    std::function<void(CountedInstance&, const std::function<void()>& letGo)> run;
    std::vector<std::u16string> history;
    size_t errors;
    bool dragLeftOpen = false;
};

TEST(LetGoInsideHandler, TheControlFinishesItsStepAndGoesOnlyAfterTheDelivery) {
    const Case cases[] = {
        {"StringSelected closes the form",
         [](CountedInstance& c, const std::function<void()>& letGo) {
             c.host.DeliverMouseDown(1, 0, 5, 90);
             c.box->AddLine(u"queued during the drag");
             c.host.onStringSelected = [&c, letGo](std::u16string&) {
                 c.box->AddLine(u"added by the handler");
                 letGo();
             };
             c.host.DeliverMouseUp(1, 0, 5, 90);
         },
         {u"added by the handler", u"queued during the drag", u"first"}, 0},
        {"StringSelected closes the form and then fails",
         [](CountedInstance& c, const std::function<void()>& letGo) {
             c.host.DeliverMouseDown(1, 0, 5, 90);
             c.box->AddLine(u"queued during the drag");
             c.host.onStringSelected = [letGo](std::u16string&) {
                 letGo();
                 throw host::RuntimeError(host::ErrorNumber::InvalidProcedureCall, "after close");
             };
             c.host.DeliverMouseUp(1, 0, 5, 90);
         },
         {u"queued during the drag", u"first"}, 1},
        {"the About dialog's loop closes the form",
         [](CountedInstance& c, const std::function<void()>& letGo) {
             c.host.onShowModal = [letGo](host::Form&) { letGo(); };
             c.host.DeliverMouseDown(2, 0, 5, 90);
         },
         {u"first"}, 0},
        {"the About dialog opens during a drag and closes the form",
         [](CountedInstance& c, const std::function<void()>& letGo) {
             c.host.DeliverMouseDown(1, 0, 5, 90);
             c.box->AddLine(u"queued during the drag");
             c.host.onShowModal = [letGo](host::Form&) { letGo(); };
             c.host.DeliverMouseDown(2, 0, 5, 90);
         },
         // A drag is not finished by the control's end (Terminate): its queue goes with it.
         {u"first"}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Farewell farewell;
        auto* instance = new CountedInstance(farewell);
        instance->box->AddLine(u"first");
        bool destroyedInsideHandler = false;
        auto letGo = [&] {
            instance->LetGo();
            destroyedInsideHandler = farewell.destroyed;
        };
        c.run(*instance, letGo);
        EXPECT_FALSE(destroyedInsideHandler) << "freed under its own handler";
        ASSERT_TRUE(farewell.destroyed) << "the last hold went with the delivery";
        EXPECT_EQ(farewell.history, c.history);
        EXPECT_EQ(farewell.errors, c.errors);
        EXPECT_EQ(farewell.liveRegions, 0);
        EXPECT_EQ(farewell.selecting, c.dragLeftOpen);
        EXPECT_EQ(farewell.locked, c.dragLeftOpen);
        EXPECT_EQ(farewell.pending, c.dragLeftOpen ? 1 : 0);
    }
}

}  // namespace
