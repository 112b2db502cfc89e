/*
 * Tables of cases for the rule that decides whether newly added lines are announced, when, and
 * with what text. ViewFollows and AnnouncementText are checked as plain functions of their
 * arguments. The timed part replays sequences of events through OnLinesAdded, OnInterval and
 * OnCleared, which share one AnnounceState per case. The replay loop also plays the caller's part:
 * it marks the interval as running after an announcement, and without that later lines would not
 * wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/AnnounceRule.h"
#include "control/HistoryWindow.h"

using namespace ambrel;

namespace {

// Two equalities must hold together: the value equals Max, and Max equals the count. With Max 6
// and value 5 of 5 lines the first fails; with Max 5 and value 5 of 6 lines the second does.
TEST(AnnounceRule, TheViewFollowsOnlyAtMaxOnTheNewestLine) {
    struct Case {
        HistoryWindow window;  // min, max, value
        int32_t count;
        bool follows;
    } cases[] = {
        {{1, 5, 5}, 5, true},   // the newest line at the bottom
        {{1, 5, 4}, 5, false},  // held back one line
        {{1, 5, 1}, 5, false},  // at the oldest
        {{1, 6, 5}, 5, false},  // on the newest line but short of Max
        {{1, 5, 5}, 6, false},  // Max behind the count
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewFollows(c.window, c.count), c.follows)
            << c.window.min << ".." << c.window.max << " at " << c.window.value << " of " << c.count;
}

// One event in the announcer's life and what the rule answers to it.
struct Event {
    // Added passes all three fields below to the rule, Interval passes listening and follows, and
    // Cleared passes none of them.
    enum Kind { Added, Interval, Cleared } kind;
    int32_t added = 0;
    // Both flags default to true, so a case spells them out only where the client is gone or the
    // view is held back.
    bool listening = true;
    bool follows = true;
};

struct Outcome {
    AnnounceAction action;
    // The count to announce; it is 0 whenever the action is None or Stop.
    int32_t lines;
};

// Lines that arrive while the interval runs are summed: after the first announcement, 1 and then 3
// wait, and the interval announces 4. A line added while the view is held back or nobody listens
// discards that sum, so the interval then finds nothing and answers Stop.
TEST(AnnounceRule, AnnouncesAtOnceThenOnceAnIntervalForAllThatWaited) {
    using A = AnnounceAction;
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<Outcome> outcomes;  // one per event
    } cases[] = {
        {"the first line goes out at once",
         {{Event::Added, 1}},
         {{A::Announce, 1}}},
        {"lines inside the interval wait, then go out once with their count",
         {{Event::Added, 1}, {Event::Added, 1}, {Event::Added, 3}, {Event::Interval}},
         {{A::Announce, 1}, {A::None, 0}, {A::None, 0}, {A::Announce, 4}}},
        {"an interval with nothing waiting ends the timer; the next line goes out at once",
         {{Event::Added, 1}, {Event::Interval}, {Event::Added, 1}},
         {{A::Announce, 1}, {A::Stop, 0}, {A::Announce, 1}}},
        {"a batch counts all the lines it added",
         {{Event::Added, 7}},
         {{A::Announce, 7}}},
        {"a change that added nothing is no event",
         {{Event::Added, 1}, {Event::Added, 0, false, false}, {Event::Added, 1}, {Event::Interval}},
         {{A::Announce, 1}, {A::None, 0}, {A::None, 0}, {A::Announce, 1}}},
        {"a view held back announces nothing and forgets what waited",
         {{Event::Added, 1}, {Event::Added, 2}, {Event::Added, 1, true, false}, {Event::Interval}},
         {{A::Announce, 1}, {A::None, 0}, {A::None, 0}, {A::Stop, 0}}},
        {"what arrives while the view is held back is never announced",
         {{Event::Added, 1, true, false}, {Event::Added, 1, true, false}, {Event::Added, 1}},
         {{A::None, 0}, {A::None, 0}, {A::Announce, 1}}},
        {"with no client listening nothing waits",
         {{Event::Added, 1}, {Event::Added, 2, false}, {Event::Interval}},
         {{A::Announce, 1}, {A::None, 0}, {A::Stop, 0}}},
        {"the client gone by the interval: what waited is dropped",
         {{Event::Added, 1}, {Event::Added, 2}, {Event::Interval, 0, false}},
         {{A::Announce, 1}, {A::None, 0}, {A::Stop, 0}}},
        {"the view held back by the interval: what waited is dropped",
         {{Event::Added, 1}, {Event::Added, 2}, {Event::Interval, 0, true, false}},
         {{A::Announce, 1}, {A::None, 0}, {A::Stop, 0}}},
        {"Clear drops what waited; the interval then ends",
         {{Event::Added, 1}, {Event::Added, 2}, {Event::Cleared}, {Event::Interval}},
         {{A::Announce, 1}, {A::None, 0}, {A::None, 0}, {A::Stop, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Outcomes are indexed by event below, so a table row of unequal lengths must end the test
        // before the loop reads past the end.
        ASSERT_EQ(c.events.size(), c.outcomes.size());
        // Fresh for each case but kept across its events, since the waiting count and the timing
        // flag carry over from one to the next.
        AnnounceState state;
        for (size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            // OnCleared returns no step, so a Cleared event is compared with this default one,
            // which must read as None with 0 lines.
            AnnounceStep step;
            switch (e.kind) {
                case Event::Added: step = OnLinesAdded(state, e.added, e.listening, e.follows); break;
                case Event::Interval: step = OnInterval(state, e.listening, e.follows); break;
                case Event::Cleared: OnCleared(state); break;
            }
            EXPECT_EQ(step.action, c.outcomes[i].action) << "event " << i;
            EXPECT_EQ(step.lines, c.outcomes[i].lines) << "event " << i;
            // The run time's part: an announcement starts the interval if none runs.
            if (step.action == A::Announce) state.timing = true;
            // Starting the interval is left to the caller, but the rule itself must have cleared
            // the flag by the time it answers Stop. Otherwise the next line would wait for an
            // interval that no longer runs, instead of going out at once.
            if (step.action == A::Stop) {
                EXPECT_FALSE(state.timing) << "event " << i;
            }
        }
    }
}

// A single line is read as it stands, and the count is appended from two lines on. An empty newest
// line keeps the space before the bracket, and the largest 32-bit count is written out in full
// without digit grouping.
TEST(AnnounceRule, TheTextIsTheNewestLineWithTheCountWhenSeveralCame) {
    struct Case {
        std::u16string newest;
        int32_t lines;
        std::u16string text;
    } cases[] = {
        {u"disk full", 1, u"disk full"},
        {u"disk full", 2, u"disk full (2 new lines)"},
        {u"disk full", 12, u"disk full (12 new lines)"},
        {u"", 3, u" (3 new lines)"},
        {u"x", 2147483647, u"x (2147483647 new lines)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnnouncementText(c.newest, c.lines), c.text) << c.lines;
}

}  // namespace
