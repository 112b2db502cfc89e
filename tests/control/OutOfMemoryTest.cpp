// A full heap under a push, a trim, a wrap and the queue: every allocation of the call is
// refused in turn. Each refusal ends the call with out of memory (7) and leaves the
// history as it was or with the new line whole; once memory is free the control draws
// what a fresh control shows for the same history, and takes lines again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/ControlRig.h"
#include "support/AllocationLimit.h"
#include "store/clsLines.h"

namespace ambrel::test {
namespace {

struct State {
    std::vector<std::u16string> lines;  // newest first
    std::vector<std::u16string> queue;
    int32_t max = 0, value = 0;
    bool operator==(const State&) const = default;
};

State Read(ControlRig& rig) {
    State s;
    for (clsLine& line : rig.Lines()) s.lines.emplace_back(line.Text());
    for (const auto& q : AmbrelBoxProbe::HistoryOf(*rig.box).Pending()) s.queue.push_back(q);
    s.max = rig.host.ScrollBar().Max();
    s.value = rig.host.ScrollBar().Value();
    return s;
}

// The picture a fresh control of the same size shows for the same history and view.
std::vector<std::string> FreshPicture(ControlRig& rig, const State& s) {
    ControlRig fresh;
    fresh.Resize(rig.host.ScaleWidth(), rig.host.ScaleHeight());
    int32_t limit = rig.box->NumLines();
    fresh.box->SetNumLines(limit);
    int32_t margin = rig.box->MaxMargin();
    fresh.box->SetMaxMargin(margin);
    for (auto it = s.lines.rbegin(); it != s.lines.rend(); ++it) fresh.box->AddLine(*it);
    fresh.host.UserScrollTo(s.value);
    return fresh.Rows();
}

struct Case {
    const char* name;
    std::function<void(ControlRig&)> setUp;
    std::function<void(ControlRig&)> act;
    // What the container does next anyway, once memory is free (none: nothing).
    std::function<void(ControlRig&)> next = [](ControlRig&) {};
};

std::u16string Long(char16_t c) { return std::u16string(55, c) + u" tail"; }

TEST(OutOfMemory, EveryRefusedAllocationIsError7WithTheHistoryWholeAndTheControlWorkingAfter) {
    const auto lines = [](int n, int32_t limit) {
        return [n, limit](ControlRig& rig) {
            int32_t l = limit;
            rig.box->SetNumLines(l);
            for (int i = 0; i < n; ++i) rig.box->AddLine(Long(static_cast<char16_t>(u'a' + i)));
        };
    };
    // The call's own argument is made before the limit is armed.
    const std::u16string added = Long(u'n'), queued = Long(u'q');
    const Case cases[] = {
        {"a push, newest showing", lines(3, 20), [&](ControlRig& r) { r.box->AddLine(added); }},
        {"a push that trims, held back",
         [&](ControlRig& r) { lines(4, 4)(r); r.host.UserScrollTo(2); },
         [&](ControlRig& r) { r.box->AddLine(added); }},
        {"a NumLines put that trims", lines(6, 20),
         [](ControlRig& r) { int32_t two = 2; r.box->SetNumLines(two); }},
        {"a wrap at a new width", lines(4, 20), [](ControlRig& r) { r.Resize(157, 100); },
         // A refused resize of a surface leaves it at its old size until the next one.
         [](ControlRig& r) { r.Resize(157, 100); }},
        {"a wrap at a new margin", lines(4, 20),
         [](ControlRig& r) { int32_t m = 3; r.box->SetMaxMargin(m); }},
        {"the queue", [&](ControlRig& r) {
             lines(2, 20)(r);
             host::Variant on = host::Variant::Bool(true);
             r.box->SetLockDisplay(on);
         },
         [&](ControlRig& r) { r.box->AddLine(queued); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the call leaves when memory is plenty.
        State whole;
        {
            ControlRig rig;
            rig.Resize();
            c.setUp(rig);
            c.act(rig);
            ASSERT_TRUE(rig.host.Errors().empty());
            whole = Read(rig);
        }
        int refusedCalls = 0;
        for (int64_t n = 1;; ++n) {
            SCOPED_TRACE(n);
            ControlRig rig;
            rig.Resize();
            c.setUp(rig);
            const State before = Read(rig);
            int error = 0;
            bool refused = false;
            {
                AllocationLimit limit(n);
                error = ErrorOf([&] { c.act(rig); });
                refused = limit.Refused();
            }
            // An event (the resize) reports to the run time's dispatch instead.
            if (!error && !rig.host.Errors().empty()) error = static_cast<int>(rig.host.Errors()[0].Number());
            const State after = Read(rig);
            if (!refused) {
                EXPECT_EQ(error, 0);
                EXPECT_EQ(after, whole);
                break;
            }
            ++refusedCalls;
            if (error == 0) {
                EXPECT_EQ(after, whole);  // the refusal was met by a way round it
            } else {
                EXPECT_EQ(error, 7);
                // As before, or with the new line whole: then the scroll bar in step too.
                if (after.lines == before.lines && after.queue == before.queue)
                    EXPECT_TRUE(after == before || after == whole);
                else
                    EXPECT_EQ(after, whole);
            }
            // Memory is free again: the control draws its history as a fresh one does
            // and takes the next line.
            rig.host.ClearErrors();
            c.next(rig);
            rig.box->Refresh();
            EXPECT_EQ(rig.Rows(), FreshPicture(rig, after));
            EXPECT_EQ(ErrorOf([&] { rig.box->AddLine(u"after"); }), 0);
            EXPECT_TRUE(rig.host.Errors().empty());
            if (!rig.box->LockDisplay()) {
                EXPECT_EQ(rig.Lines().Item(1).Text(), u"after");
            }
        }
        EXPECT_GT(refusedCalls, 0);  // the call does take memory
    }
}

}  // namespace
}  // namespace ambrel::test
