// Lines held back and shown together: the host's unlock shows what its lock held, the
// end of a drag shows what the drag and the host's lock held (after StringSelected),
// and either way the queue goes in as one push: the history and the scroll bar as that
// many single pushes leave them, the bar set once, the picture drawn and copied once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ControlRig.h"
#include "host/PropertyBag.h"

namespace ambrel::test {
namespace {

struct BurstRig : ControlRig {
    BurstRig() { Resize(); }
    // The display as a plain redraw of the state leaves it.
    bool PictureIsRedrawn() {
        const auto shown = host.DisplaySurface().Raster().Pixels();
        host.DeliverPaint();
        return shown == host.DisplaySurface().Raster().Pixels();
    }
};

TEST(Bursts, HeldLinesAppearInOrderAtTheUnlockOrAfterStringSelectedAtTheDragsEnd) {
    // Steps: "+x" adds x, "lock" / "unlock" put LockDisplay, "press" / "release" a drag
    // (on the bottom row), "clear", "handler+x": the StringSelected handler adds x.
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::u16string> history;        // newest first, at the end
        std::vector<std::u16string> atSelected;     // the history StringSelected found
        int queued;
        bool lockAfter;
    };
    const Case cases[] = {
        {"the host's lock, then its unlock", {"+shown", "lock", "+a", "+b", "+c", "unlock"},
         {u"c", u"b", u"a", u"shown"}, {}, 0, false},
        {"locked twice, unlocked once", {"lock", "+a", "lock", "+b", "unlock", "+open"},
         {u"open", u"b", u"a"}, {}, 0, false},
        {"an unlock with nothing queued", {"+shown", "lock", "unlock", "+open"},
         {u"open", u"shown"}, {}, 0, false},
        {"Clear leaves the queue to the unlock", {"+old", "lock", "+a", "clear", "unlock"},
         {u"a"}, {}, 0, false},
        {"the host's lock until a drag ends", {"+shown", "lock", "+held", "press", "+dragged",
                                               "handler+from handler", "release"},
         {u"from handler", u"dragged", u"held", u"shown"}, {u"shown"}, 0, false},
        {"an unlock during a drag is ignored", {"+shown", "press", "+during", "unlock"},
         {u"shown"}, {}, 1, true},
        {"... and the drag's end shows it", {"+shown", "press", "+during", "unlock", "release"},
         {u"during", u"shown"}, {u"shown"}, 0, false},
        {"a lock put again after the drag holds again", {"+shown", "press", "release", "lock", "+later"},
         {u"shown"}, {u"shown"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BurstRig rig;
        std::vector<std::u16string> fromHandler, atSelected;
        rig.host.onStringSelected = [&](std::u16string&) {
            atSelected = rig.History();
            for (const auto& line : fromHandler) rig.box->AddLine(line);
        };
        for (const std::string& step : c.steps) {
            const auto text = [&](size_t from) { return std::u16string(step.begin() + from, step.end()); };
            if (step[0] == '+') rig.box->AddLine(text(1));
            else if (step == "lock") rig.SetLock(true);
            else if (step == "unlock") rig.SetLock(false);
            else if (step == "press") rig.host.DeliverMouseDown(1, 0, 5, 90);
            else if (step == "release") rig.host.DeliverMouseUp(1, 0, 5, 90);
            else if (step == "clear") rig.box->Clear();
            else if (step.rfind("handler+", 0) == 0) fromHandler.push_back(text(8));
            else FAIL() << "unknown step " << step;
        }
        EXPECT_EQ(rig.History(), c.history);
        EXPECT_EQ(atSelected, c.atSelected);
        EXPECT_EQ(AmbrelBoxProbe::HistoryOf(*rig.box).Pending().Count(), c.queued);
        EXPECT_EQ(rig.box->LockDisplay(), c.lockAfter);
        EXPECT_EQ(rig.host.ScrollBar().Value(), static_cast<int32_t>(c.history.size()));
        EXPECT_TRUE(rig.PictureIsRedrawn());
        EXPECT_TRUE(rig.host.Errors().empty());
    }
}

TEST(Bursts, AQueueShownAtOnceEndsAsLineByLineButSetsTheBarOnceAndDrawsOnce) {
    // Into a full history of 50: at the newest line, held back 10 lines, held back at the
    // oldest line, and a batch longer than the whole history.
    struct Case {
        const char* what;
        int value;  // where the view is before the lines come
        int lines;
        bool drag;  // shown by the end of a drag rather than by the unlock
        int copies;  // of the buffer to the display: none when the view shows the same
    };
    const Case cases[] = {
        {"at the newest line", 50, 30, false, 1},
        {"held back 10 lines", 40, 30, true, 0},
        {"held at the oldest line", 1, 5, false, 1},
        {"more lines than the history holds", 40, 120, false, 1},
        {"more than the history at the newest line", 50, 120, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BurstRig batch, single;
        AmbrelBoxProbe::HistoryOf(*single.box).SetBatchLineByLine(true);
        for (BurstRig* rig : {&batch, &single}) {
            int32_t limit = 50;
            rig->box->SetNumLines(limit);
            for (int i = 0; i < 50; ++i) rig->box->AddLine(u"old " + std::u16string(1, u'a' + i % 26));
            rig->host.UserScrollTo(static_cast<int16_t>(c.value));
            rig->host.RecordListChanges(true);
            if (c.drag) rig->host.DeliverMouseDown(1, 0, 5, 90);
            else rig->SetLock(true);
            for (int i = 0; i < c.lines; ++i) rig->box->AddLine(u"new " + std::u16string(i % 7 + 1, u'n'));
        }
        const int64_t writesBefore = batch.host.ScrollBar().Writes();
        const int64_t blitsBefore = batch.host.Gdi().BlitCount();
        for (BurstRig* rig : {&batch, &single}) {
            if (c.drag) rig->host.DeliverMouseUp(1, 0, 5, 90);
            else rig->SetLock(false);
        }
        EXPECT_EQ(batch.History(), single.History());
        const auto& a = batch.host.ScrollBar();
        const auto& b = single.host.ScrollBar();
        EXPECT_EQ(a.Min(), b.Min());
        EXPECT_EQ(a.Max(), b.Max());
        EXPECT_EQ(a.Value(), b.Value());
        EXPECT_EQ(batch.host.DisplaySurface().Raster().Pixels(), single.host.DisplaySurface().Raster().Pixels());
        EXPECT_EQ(a.Writes() - writesBefore, 3);  // Min, Max and Value, once
        EXPECT_EQ(batch.host.Gdi().BlitCount() - blitsBefore, c.copies);
        // One change told for the batch; the line-by-line control tells one a line.
        EXPECT_EQ(batch.host.ListChanges().size(), 1u);
        EXPECT_EQ(single.host.ListChanges().size(), static_cast<size_t>(c.lines));
        EXPECT_FALSE(batch.box->LockDisplay());
        EXPECT_TRUE(batch.host.Errors().empty());
    }
}

// A bag holding a stored NumLines, as a container would have saved it.
class LimitBag final : public host::PropertyBag {
public:
    explicit LimitBag(int32_t numLines) : numLines_(numLines) {}
    host::Variant Read(const std::u16string& name, const host::Variant& defaultValue) override {
        return name == u"NumLines" ? host::Variant::I4(numLines_) : defaultValue;
    }
    void Write(const std::u16string&, const host::Variant&, const host::Variant&) override {}

private:
    int32_t numLines_;
};

TEST(Bursts, AFailureInsideTheBatchLeavesTheLinesBeforeItTheLockOffAndAWholePicture) {
    struct Case {
        const char* what;
        int32_t limit;   // stored (a negative one) or put
        int fill;        // lines in the history before
        int lines;       // then queued
        int error;
    };
    const Case cases[] = {
        // Every push empties the history and then asks for item 0.
        {"a negative stored limit", -1, 0, 3, 9},
        // No failure past 32,767 lines (the scroll bar counts in 32 bits): the batch
        // ends as the single pushes do.
        {"past 32,767 lines", 40000, 32766, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BurstRig batch, single;
        AmbrelBoxProbe::HistoryOf(*single.box).SetBatchLineByLine(true);
        for (BurstRig* rig : {&batch, &single}) {
            int32_t limit = std::max(c.limit, 1);
            rig->box->SetNumLines(limit);
            for (int i = 0; i < c.fill; ++i) rig->box->AddLine(u"x");
            rig->box->AddLine(u"shown before");
            if (c.limit < 0) {
                LimitBag bag(c.limit);
                rig->box->ReadProperties(bag);
            }
            rig->SetLock(true);
            for (int i = 0; i < c.lines; ++i) rig->box->AddLine(u"queued " + std::u16string(1, u'1' + i));
            host::Variant open = host::Variant::Bool(false);
            EXPECT_EQ(ErrorOf([&] { rig->box->SetLockDisplay(open); }), c.error);
            EXPECT_FALSE(rig->box->LockDisplay());
            EXPECT_EQ(AmbrelBoxProbe::HistoryOf(*rig->box).Pending().Count(), 0);
        }
        EXPECT_EQ(batch.History(), single.History());
        EXPECT_EQ(batch.host.ScrollBar().Max(), single.host.ScrollBar().Max());
        EXPECT_EQ(batch.host.ScrollBar().Value(), single.host.ScrollBar().Value());
        // The picture is the whole picture of the state left.
        EXPECT_TRUE(batch.PictureIsRedrawn());
        EXPECT_EQ(batch.host.DisplaySurface().Raster().Pixels(), single.host.DisplaySurface().Raster().Pixels());
    }
}

}  // namespace
}  // namespace ambrel::test
