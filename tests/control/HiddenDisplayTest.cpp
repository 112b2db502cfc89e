// A control nobody sees: while the run time says the display is not shown, pushes and
// other changes move the history, vPos and the accessible list as they always do and
// print nothing; the first showing draws the picture a control shown all along has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ControlRig.h"

namespace ambrel::test {
namespace {

// Steps: "+x" adds x, "+x*n" adds x n times, "lock" / "unlock" put LockDisplay,
// "up" scrolls the view back one line as the user does, "clear", "fore" a new ForeColor,
// "margin" a new MaxMargin, "numlines" a NumLines of 5, "size" a resize to a taller view.
void RunSteps(ControlRig& rig, const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
        if (step[0] == '+') {
            const auto star = step.find('*');
            const std::string text = step.substr(1, star == std::string::npos ? std::string::npos : star - 1);
            const int times = star == std::string::npos ? 1 : std::stoi(step.substr(star + 1));
            for (int i = 0; i < times; ++i) rig.box->AddLine(std::u16string(text.begin(), text.end()));
        } else if (step == "lock") {
            rig.SetLock(true);
        } else if (step == "unlock") {
            rig.SetLock(false);
        } else if (step == "up") {
            rig.host.UserScrollTo(rig.host.ScrollBar().Value() - 1);
        } else if (step == "clear") {
            rig.box->Clear();
        } else if (step == "fore") {
            host::OleColor c = 0x0000C0;
            rig.box->SetForeColor(c);
        } else if (step == "margin") {
            int32_t n = 4;
            rig.box->SetMaxMargin(n);
        } else if (step == "numlines") {
            int32_t n = 5;
            rig.box->SetNumLines(n);
        } else if (step == "size") {
            rig.Resize(217, 140);
        } else {
            FAIL() << "unknown step " << step;
        }
    }
}

struct Model {
    int32_t min, max, value;
    int64_t barWrites;
    std::vector<std::u16string> history;
    std::vector<host::ListChange> listChanges;
    std::vector<std::u16string> propertyChanges;
    bool operator==(const Model&) const = default;
};

Model ModelOf(ControlRig& rig) {
    auto& bar = rig.host.ScrollBar();
    return {bar.Min(), bar.Max(), bar.Value(), bar.Writes(), rig.History(), rig.host.ListChanges(),
            rig.host.PropertyChanges()};
}

struct Case {
    const char* what;
    std::vector<std::string> before;  // while shown
    std::vector<std::string> hidden;  // while not shown
    bool viewChanges = true;          // a control shown all along draws something new
    bool resizes = false;             // the surfaces take another size (their pixels go)
    bool resizedFirst = true;         // the container's first resize before the steps
};

const Case kCases[] = {
    {"single pushes at the newest line", {"+one"}, {"+two", "+three", "+four"}},
    {"pushes beyond the limit trim", {"numlines", "+a*3"}, {"+b*7"}},
    {"a view held back", {"+a*8", "up", "up"}, {"+b*4"}, false},
    {"long lines wrapped while hidden", {"+a"}, {"+a long line that wraps over rows*3", "+short"}},
    {"a batch at the unlock", {"+shown", "lock"}, {"+q*6", "unlock"}},
    {"a lock taken and given back while hidden", {"+shown"}, {"lock", "+q*3", "unlock", "+after"}},
    {"Clear, then lines", {"+a*5"}, {"clear", "+b*2"}},
    {"a new colour and margin", {"+a*3"}, {"fore", "margin", "+b"}},
    {"a resize while hidden", {"+a*3"}, {"size", "+b*2"}, true, true},
    {"nothing shown yet", {}, {"+a*4"}},
    {"never resized until hidden", {"+a*2"}, {"+b*3", "size", "+c"}, true, true, false},
};

TEST(HiddenDisplay, PushesWhileNotShownPrintNothingAndTheShowingDrawsThePictureShownAllAlong) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ControlRig shown, hidden;
        for (ControlRig* rig : {&shown, &hidden}) {
            rig->host.RecordListChanges(true);
            if (c.resizedFirst) rig->Resize();
            RunSteps(*rig, c.before);
        }
        hidden.host.DeliverShown(false);
        const auto buffer = hidden.host.BufferSurface().Raster().Pixels();
        const auto display = hidden.host.DisplaySurface().Raster().Pixels();
        const int64_t blits = hidden.host.Gdi().BlitCount();

        RunSteps(shown, c.hidden);
        RunSteps(hidden, c.hidden);
        // The model as the host and accessibility clients read it; nothing drawn.
        EXPECT_EQ(ModelOf(hidden), ModelOf(shown));
        if (!c.resizes) {
            EXPECT_EQ(hidden.host.BufferSurface().Raster().Pixels(), buffer);
            EXPECT_EQ(hidden.host.DisplaySurface().Raster().Pixels(), display);
        }
        EXPECT_EQ(hidden.host.Gdi().BlitCount(), blits);
        EXPECT_TRUE(AmbrelBoxProbe::PictureOf(*hidden.box).BufferBehind());
        if (c.viewChanges) {
            EXPECT_NE(shown.host.BufferSurface().Raster().Pixels(), buffer) << "the case shows no change";
        }

        hidden.host.DeliverShown(true);
        EXPECT_EQ(hidden.host.Gdi().BlitCount(), blits + 1) << "drawn once";
        EXPECT_EQ(hidden.Rows(), shown.Rows());
        EXPECT_EQ(hidden.host.DisplaySurface().Raster().Pixels(), shown.host.DisplaySurface().Raster().Pixels());
        EXPECT_EQ(hidden.host.BufferSurface().Raster().Pixels(), shown.host.BufferSurface().Raster().Pixels());
        EXPECT_EQ(ModelOf(hidden), ModelOf(shown));

        // Shown again, the next pushes keep to the picture of a control shown all along.
        RunSteps(shown, {"+later*2"});
        RunSteps(hidden, {"+later*2"});
        EXPECT_EQ(hidden.host.DisplaySurface().Raster().Pixels(), shown.host.DisplaySurface().Raster().Pixels());
        EXPECT_TRUE(hidden.host.Errors().empty());
    }
}

TEST(HiddenDisplay, APrintOfTheBufferWhileHiddenDrawsTheLinesWithoutTouchingTheDisplay) {
    ControlRig shown, hidden;
    for (ControlRig* rig : {&shown, &hidden}) rig->Resize();
    hidden.host.DeliverShown(false);
    const auto display = hidden.host.DisplaySurface().Raster().Pixels();
    const int64_t blits = hidden.host.Gdi().BlitCount();
    for (ControlRig* rig : {&shown, &hidden}) RunSteps(*rig, {"+a*3", "+wrapping line of text, over rows"});

    hidden.box->CatchUpBuffer();
    EXPECT_EQ(hidden.host.BufferSurface().Raster().Pixels(), shown.host.BufferSurface().Raster().Pixels());
    EXPECT_EQ(hidden.host.DisplaySurface().Raster().Pixels(), display);
    EXPECT_EQ(hidden.host.Gdi().BlitCount(), blits);
    EXPECT_FALSE(AmbrelBoxProbe::PictureOf(*hidden.box).BufferBehind());

    // The showing still copies the picture, now drawn, to the display.
    hidden.host.DeliverShown(true);
    EXPECT_EQ(hidden.host.DisplaySurface().Raster().Pixels(), shown.host.DisplaySurface().Raster().Pixels());
}

TEST(HiddenDisplay, NoDragStartsOnADisplayNobodySeesAsNoPressReachesIt) {
    ControlRig rig;
    rig.Resize();
    rig.box->AddLine(u"a line");
    rig.host.DeliverShown(false);
    const int64_t blits = rig.host.Gdi().BlitCount();
    rig.host.DeliverMouseDown(1, 0, 5, 90);
    rig.host.DeliverMouseMove(1, 0, 60, 90);
    EXPECT_FALSE(AmbrelBoxProbe::DragOf(*rig.box).Selecting());
    EXPECT_FALSE(rig.box->LockDisplay());
    rig.box->AddLine(u"pushed, not queued");
    rig.host.DeliverMouseUp(1, 0, 60, 90);
    EXPECT_TRUE(rig.host.SelectedTexts().empty());
    EXPECT_EQ(rig.host.Gdi().BlitCount(), blits);
    EXPECT_EQ(rig.History(), (std::vector<std::u16string>{u"pushed, not queued", u"a line"}));
    EXPECT_EQ(rig.host.Gdi().LiveRegionCount(), 0);

    // Shown, the same press starts a drag.
    rig.host.DeliverShown(true);
    rig.host.DeliverMouseDown(1, 0, 5, 90);
    EXPECT_TRUE(AmbrelBoxProbe::DragOf(*rig.box).Selecting());
}

}  // namespace
}  // namespace ambrel::test
