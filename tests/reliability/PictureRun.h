// The picture test's machinery, shared by the headless run time and the Windows one:
// the model test's random steps (with colour and font puts, lines holding CR or LF and
// lines many rows tall added) run on two controls side by side, one as it is and one
// whose every push takes the full pass and whose queued lines (at an unlock or the end
// of a drag) go in one PushLine each (the switches only tests can set). After every
// step both controls' history, scroll bar, pctDisplay and pctBuffer must read exactly
// alike: the batch that pushes the queue at once ends as that many single pushes.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "reliability/HistoryModelRun.h"

namespace ambrel::test::picture {

using model::Kind;
using model::Op;

// A Driver is a model test driver (HistoryModelRun.h), constructed with its slot (0 or
// 1: the two must not cover each other), with three more members:
//   std::vector<uint32_t> DisplayPixels();  std::vector<uint32_t> BufferPixels();
//   int DisplayWidth();
template <typename Driver>
class Runner {
public:
    Runner() : ours_(0), full_(1) {
        AmbrelBoxProbe::PictureOf(full_.Box()).SetFullPassOnly(true);
        AmbrelBoxProbe::HistoryOf(full_.Box()).SetBatchLineByLine(true);
        for (Driver* d : {&ours_, &full_}) {
            d->OnStringSelected([this, d] {
                for (const auto& line : handlerLines_) d->Box().AddLine(line);
            });
            d->Resize(217, 100);
        }
    }

    std::string Run(const std::vector<Op>& ops, int64_t& steps) {
        for (size_t i = 0; i < ops.size(); ++i) {
            ++steps;
            std::string why = Step(ops[i]);
            if (!why.empty()) return "step " + std::to_string(i + 1) + ": " + why;
        }
        return {};
    }

private:
    template <typename F>
    static void Quietly(F&& f) {
        try {
            f();
        } catch (const host::RuntimeError&) {
        }
    }

    std::string Step(const Op& op) {
        if (op.kind == Kind::Drag) {
            for (Driver* d : {&ours_, &full_}) d->MouseDown(1, op.x, op.y);
            if (std::string why = Compare(); !why.empty()) return "after the press: " + why;
            for (const Op& d : op.during) {
                if (std::string why = Step(d); !why.empty())
                    return "during the drag, " + model::Describe(d) + ": " + why;
            }
            handlerLines_ = op.fromHandler;
            for (Driver* d : {&ours_, &full_}) d->MouseUp(1, op.x2, op.y2);
            handlerLines_.clear();
        } else {
            Apply(ours_, op);
            Apply(full_, op);
        }
        return Compare();
    }

    static void Apply(Driver& d_, const Op& op) {
        AmbrelBox& box = d_.Box();
        switch (op.kind) {
            case Kind::AddLine: Quietly([&] { box.AddLine(op.text); }); break;
            case Kind::PutNumLines: {
                int32_t n = op.a;
                Quietly([&] { box.SetNumLines(n); });
                break;
            }
            case Kind::PutMaxMargin: {
                int32_t n = op.a;
                Quietly([&] { box.SetMaxMargin(n); });
                break;
            }
            case Kind::StoredLimits: {
                model::LimitsBag bag(op.a, op.b);
                Quietly([&] { box.ReadProperties(bag); });
                break;
            }
            case Kind::Clear: Quietly([&] { box.Clear(); }); break;
            case Kind::Scroll: d_.UserScroll(op.a); break;
            case Kind::Wheel: d_.Wheel(op.a, op.b); break;
            case Kind::Resize: d_.Resize(op.a, op.b); break;
            case Kind::Paint: d_.Paint(); break;
            case Kind::ChangeFont: {
                d_.SetFontMetrics(op.a, op.b);
                host::FontRef font = d_.Host().NewStdFont();
                font->PutProperty(host::kFontBold, host::Variant::Bool(op.a % 2 == 0));
                Quietly([&] { box.SetFont(font); });
                break;
            }
            case Kind::FontStyle: {
                host::FontRef font = model::StyledFont(d_.Host(), op);
                Quietly([&] { box.SetFont(font); });
                break;
            }
            case Kind::PutColor: {
                host::OleColor c = static_cast<host::OleColor>(op.b);
                Quietly([&] { op.a == 0 ? box.SetForeColor(c) : box.SetBackColor(c); });
                break;
            }
            case Kind::PutLock: {
                host::Variant v = model::LockCases()[static_cast<size_t>(op.a)].value;
                Quietly([&] { box.SetLockDisplay(v); });
                break;
            }
            case Kind::Move: d_.MouseMove(1, op.x, op.y); break;
            case Kind::OtherButton:
                d_.MouseDown(static_cast<int16_t>(op.a), 10, 10);
                if (!AmbrelBoxProbe::DragOf(box).Selecting()) d_.MouseUp(static_cast<int16_t>(op.a), 10, 10);
                break;
            case Kind::LeftPress: d_.MouseDown(1, op.x, op.y); break;
            case Kind::Flood: break;  // past the scroll bar's range: not a picture matter
            case Kind::Drag: break;  // both controls at once, in Step
        }
        d_.TakeEventError();
    }

    static std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                       int width) {
        if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
        size_t count = 0, first = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && count++ == 0) first = i;
        std::ostringstream o;
        o << count << " pixels, the first at (" << first % static_cast<size_t>(std::max(width, 1)) << ", "
          << first / static_cast<size_t>(std::max(width, 1)) << "): " << std::hex << a[first] << " against "
          << b[first];
        return o.str();
    }

    static std::vector<std::u16string> History(Driver& d) {
        std::vector<std::u16string> texts;
        for (clsLine& line : AmbrelBoxProbe::HistoryOf(d.Box()).Lines()) texts.emplace_back(line.Text());
        return texts;
    }

    std::string Compare() {
        if (History(ours_) != History(full_)) return "the histories differ";
        const host::ScrollBar& a = ours_.Host().VPos();
        const host::ScrollBar& b = full_.Host().VPos();
        if (a.Min() != b.Min() || a.Max() != b.Max() || a.Value() != b.Value()) {
            std::ostringstream o;
            o << "vPos Min/Max/Value " << a.Min() << "/" << a.Max() << "/" << a.Value()
              << ", pushed line by line " << b.Min() << "/" << b.Max() << "/" << b.Value();
            return o.str();
        }
        if (ours_.Box().LockDisplay() != full_.Box().LockDisplay()) return "LockDisplay differs";
        const std::vector<uint32_t> display = ours_.DisplayPixels();
        const std::vector<uint32_t> fullDisplay = full_.DisplayPixels();
        if (display != fullDisplay)
            return "pctDisplay differs from the full pass's in " +
                   FirstDifference(display, fullDisplay, ours_.DisplayWidth());
        const std::vector<uint32_t> buffer = ours_.BufferPixels();
        const std::vector<uint32_t> fullBuffer = full_.BufferPixels();
        if (buffer != fullBuffer)
            return "pctBuffer differs from the full pass's in " +
                   FirstDifference(buffer, fullBuffer, ours_.DisplayWidth());
        return {};
    }

    Driver ours_, full_;
    std::vector<std::u16string> handlerLines_;
};

// Runs `sequences` seeded sequences of `steps` steps (seed, seed + 1, ...). Returns an
// empty string, or the failing seed, its failure and the shortest failing sequence.
template <typename Driver>
std::string RunSequences(uint32_t seed, int sequences, int steps, bool otherButtons,
                         int64_t& stepsRun) {
    for (int i = 0; i < sequences; ++i) {
        const uint32_t s = seed + static_cast<uint32_t>(i);
        const std::vector<Op> ops = model::Generator(s, otherButtons, true).Sequence(steps, false);
        const std::string why = Runner<Driver>().Run(ops, stepsRun);
        if (why.empty()) continue;
        const std::vector<Op> shortest = model::ShrinkWith(ops, [](const std::vector<Op>& candidate) {
            int64_t ignored = 0;
            return !Runner<Driver>().Run(candidate, ignored).empty();
        });
        int64_t ignored = 0;
        std::ostringstream o;
        o << "seed " << s << ": " << why << "\nshortest failing sequence (" << shortest.size()
          << " of " << ops.size() << " steps), failing at " << Runner<Driver>().Run(shortest, ignored)
          << ":\n";
        for (const Op& op : shortest) o << model::Describe(op, "  ") << "\n";
        return o.str();
    }
    return {};
}

}  // namespace ambrel::test::picture
