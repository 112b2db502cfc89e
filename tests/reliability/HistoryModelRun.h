// The model test's machinery, shared by the headless test and the one on the Windows
// run time: random operations, the side-by-side runner over a driver that stands for
// the run time, and the shrinking of a failing sequence.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/AmbrelBox.h"
#include "support/AmbrelBoxProbe.h"
#include "support/ErrorOf.h"
#include "support/RunSize.h"
#include "host/PropertyBag.h"
#include "reliability/HistoryModel.h"
#include "store/clsLines.h"

namespace ambrel::test::model {

using host::Variant;

enum class Kind {
    AddLine, PutNumLines, PutMaxMargin, StoredLimits, Clear, Scroll, Resize, Paint,
    ChangeFont, PutLock, Drag, Move,  // Move only inside a drag
    Flood,  // a limit above 32,767 and about as many lines, the view held back half way
    OtherButton,  // a right or middle press: the About dialog, nothing else
    LeftPress,    // a left press between a drag's press and release
    Wheel,        // a wheel turn of delta a with b lines a notch (-1 a page)
    // Generated only for the picture test:
    PutColor,   // a ForeColor (a = 0) or BackColor put of colour b
    FontStyle   // a font put of size a / 4 points, bold (b & 1), italic (b & 2)
};

struct Op {
    Kind kind = Kind::Paint;
    int32_t a = 0, b = 0, c = 0;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    std::u16string text;
    std::vector<Op> during;                  // Drag: what happens between press and release
    std::vector<std::u16string> fromHandler;  // Drag: lines the StringSelected handler adds
};

// LockDisplay values and what the Boolean conversion makes of them (nullopt: type
// mismatch).
struct LockCase {
    Variant value;
    std::optional<bool> result;
};
inline const std::vector<LockCase>& LockCases() {
    static const std::vector<LockCase> cases = {
        {Variant::Bool(true), true},      {Variant::Bool(false), false},
        {Variant::I4(7), true},           {Variant::I2(0), false},
        {Variant::R8(0.25), true},        {Variant(), false},
        {Variant::Bstr(u"True"), true},   {Variant::Bstr(u"0"), false},
        {Variant::Bstr(u"yes"), std::nullopt}, {Variant::Null(), std::nullopt},
    };
    return cases;
}

inline std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

inline std::string Describe(const Op& op, const std::string& indent = "") {
    std::ostringstream o;
    o << indent;
    switch (op.kind) {
        case Kind::AddLine: o << "AddLine \"" << Narrow(op.text) << "\""; break;
        case Kind::PutNumLines: o << "NumLines = " << op.a; break;
        case Kind::PutMaxMargin: o << "MaxMargin = " << op.a; break;
        case Kind::StoredLimits: o << "ReadProperties MaxMargin " << op.a << " NumLines " << op.b; break;
        case Kind::Clear: o << "Clear"; break;
        case Kind::Scroll: o << "user scrolls to " << op.a; break;
        case Kind::Resize: o << "Resize " << op.a << " x " << op.b; break;
        case Kind::Paint: o << "Paint"; break;
        case Kind::ChangeFont: o << "Font = metrics " << op.a << " x " << op.b; break;
        case Kind::PutLock: o << "LockDisplay = case " << op.a; break;
        case Kind::Move: o << "move to (" << op.x << ", " << op.y << ")"; break;
        case Kind::Flood:
            o << "NumLines = " << op.a << ", then " << op.b << " lines, the user scrolling to "
              << op.c << " after " << op.b / 2;
            break;
        case Kind::OtherButton: o << "button " << op.a << " press and release"; break;
        case Kind::LeftPress: o << "left press at (" << op.x << ", " << op.y << ")"; break;
        case Kind::Wheel: o << "wheel " << op.a << " at " << op.b << " lines a notch"; break;
        case Kind::PutColor:
            o << (op.a == 0 ? "ForeColor = &H" : "BackColor = &H") << std::hex << op.b << std::dec;
            break;
        case Kind::FontStyle:
            o << "Font = " << op.a / 4.0 << " points" << (op.b & 1 ? " bold" : "")
              << (op.b & 2 ? " italic" : "") << (op.b & 4 ? " Tahoma" : "");
            break;
        case Kind::Drag:
            o << "press at (" << op.x << ", " << op.y << ")\n";
            for (const Op& d : op.during) o << Describe(d, indent + "    ") << "\n";
            for (const auto& line : op.fromHandler)
                o << indent << "    StringSelected handler adds \"" << Narrow(line) << "\"\n";
            o << indent << "release at (" << op.x2 << ", " << op.y2 << ")";
            break;
    }
    return o.str();
}

// Random operations. Line texts carry a serial number, so that a line twice shows.
class Generator {
public:
    // otherButtons: right and middle presses, which open the modal About dialog (only
    // where the run time's modal loop returns by itself).
    // pictures: also colour puts, font styles and sizes, lines holding CR LF or CR or
    // LF, lines many rows tall, and words in colour sequences and between tabs.
    Generator(uint32_t seed, bool otherButtons, bool pictures = false)
        : rng_(seed), otherButtons_(otherButtons), pictures_(pictures) {}

    // flood: one step of the sequence (at random) takes the history past 32,767 lines
    // (and now and then past 65,535), to its limit and a little beyond, with the view
    // held back from half way. It costs tens of thousands of pushes, so only a few
    // sequences do it.
    std::vector<Op> Sequence(int steps, bool flood) {
        std::vector<Op> ops;
        for (int i = 0; i < steps; ++i) ops.push_back(Next(false));
        if (flood && steps > 0) {
            Op& op = ops[static_cast<size_t>(Int(0, steps - 1))];
            op = Op{};
            op.kind = Kind::Flood;
            op.a = Int(32768, 70000);
            op.b = op.a + Int(-3, 3);
            op.c = Int(1, op.b / 2);
        }
        return ops;
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Pos(int lo, int hi) { return static_cast<float>(Int(lo, hi)); }

    std::u16string Line() {
        const std::string serial = "#" + std::to_string(++serial_);
        std::u16string s(serial.begin(), serial.end());
        if (pictures_) {
            const int pick = Int(0, 9);
            if (pick == 0) {  // many rows tall, sometimes with no space to break at
                const int n = Int(100, 3000);
                const bool spaces = Int(0, 1) == 0;
                for (int i = 0; i < n; ++i)
                    s += spaces && Int(0, 6) == 0 ? u' ' : static_cast<char16_t>(u'A' + Int(0, 25));
                return s;
            }
            if (pick == 1) {  // CR LF, a lone CR or a lone LF inside
                static const char16_t* const kBreaks[] = {u"\r\n", u"\r", u"\n", u"\r\n\r\n"};
                s += u" left";
                s += kBreaks[Int(0, 3)];
                s += u"right words";
                return s;
            }
            if (pick == 2) {  // words coloured, on colour backgrounds, inverse, between tabs
                static const char16_t* const kMarks[] = {
                    u"\x1B[31m", u"\x1B[1;33;44m", u"\x1B[7m", u"\x1B[0m", u"\x1B[38;5;201m",
                    u"\x1B[48;2;10;200;30m", u"\t", u"\t\t", u"\x1B]8;;x\x07", u"\x1B[39;49m"};
                for (int w = Int(1, 10); w > 0; --w) {
                    s += kMarks[Int(0, 9)];
                    if (Int(0, 2) > 0) s += u' ';
                    s.append(static_cast<size_t>(Int(1, 9)), static_cast<char16_t>(u'a' + Int(0, 25)));
                }
                return s;
            }
            if (pick == 3) {  // words the text engine lays out: both directions, marks, pairs
                static const char16_t* const kWords[] = {
                    u"\u05D0\u05D1\u05D2", u"\u0644\u0627\u0628", u"e\u0301\u0302", u"\U0001F600",
                    u"\u05D3\u05D4 \u05D5", u"abc", u"\u0915\u093F", u"\x1B[32m"};
                for (int w = Int(1, 40); w > 0; --w) {
                    s += kWords[Int(0, 7)];
                    if (Int(0, 2) > 0) s += u' ';
                }
                return s;
            }
        }
        const int words = Int(0, 8);
        for (int w = 0; w < words; ++w) {
            s += u' ';
            s.append(static_cast<size_t>(Int(1, 12)), static_cast<char16_t>(u'a' + Int(0, 25)));
        }
        return s;
    }

    Op Next(bool inDrag) {
        Op op;
        if (pictures_ && Int(0, 9) == 0) {
            if (Int(0, 1) == 0) {
                op.kind = Kind::PutColor;
                op.a = Int(0, 1);
                static const uint32_t kColours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00,
                                                    0x808080, 0x8000000F, 0x80000012, 0x80000005};
                op.b = static_cast<int32_t>(kColours[Int(0, 7)]);
            } else {
                op.kind = Kind::FontStyle;
                static const int kQuarterPoints[] = {33, 32, 40, 48, 56, 80, 144};
                op.a = kQuarterPoints[Int(0, 6)];
                op.b = Int(0, 7);
            }
            return op;
        }
        const int pick = Int(0, inDrag ? 15 : 20);
        switch (pick) {
            case 0: case 1: case 2: case 3: case 4: case 5:
                op.kind = Kind::AddLine;
                op.text = Line();
                break;
            case 6:
                op.kind = Kind::PutNumLines;
                op.a = Int(0, 3) == 0 ? Int(-3, 1) : Int(1, 30);
                break;
            case 7:
                op.kind = Kind::PutMaxMargin;
                op.a = Int(-2, 20);
                break;
            case 8:
                if (Int(0, 1) == 0) {
                    op.kind = Kind::Scroll;
                    op.a = Int(-2, 32);
                } else {
                    // Parts of a notch that add up to one in twos and threes, whole notches,
                    // and turns past either end.
                    static constexpr int32_t kDeltas[] = {40, 80, 100, 120, 360, 1200};
                    static constexpr int32_t kPerNotch[] = {3, 1, 0, -1};
                    op.kind = Kind::Wheel;
                    op.a = kDeltas[Int(0, 5)] * (Int(0, 1) ? 1 : -1);
                    op.b = kPerNotch[Int(0, 3)];
                }
                break;
            case 9:
                op.kind = Kind::Resize;
                // Narrower than the scroll bar now and then, and as low as one unit: a
                // press needs a display of some height to land on.
                op.a = Int(0, 5) == 0 ? Int(0, 20) : Int(20, 400);
                op.b = Int(0, 5) == 0 ? Int(1, 20) : Int(20, 300);
                break;
            case 10:
                op.kind = Kind::ChangeFont;
                op.a = Int(1, 30);
                op.b = Int(1, 40);
                break;
            case 11:
                op.kind = Kind::PutLock;
                op.a = Int(0, static_cast<int>(LockCases().size()) - 1);
                break;
            case 12:
                op.kind = inDrag ? Kind::Move : Kind::Paint;
                op.x = Pos(-30, 450);
                op.y = Pos(-40, 340);
                break;
            case 13: op.kind = Kind::Clear; break;
            case 14:
                if (!otherButtons_) {
                    op.kind = Kind::Paint;
                    break;
                }
                op.kind = Kind::OtherButton;
                op.a = Int(0, 1) ? 2 : 4;
                break;
            case 15:
                if (inDrag) {
                    op.kind = Kind::LeftPress;
                    op.x = Pos(-30, 450);
                    op.y = Pos(-40, 340);
                    break;
                }
                [[fallthrough]];
            case 16:
                op.kind = Kind::StoredLimits;
                op.a = Int(-3, 20);
                op.b = Int(0, 2) == 0 ? Int(-3, 0) : Int(1, 30);
                break;
            default: {
                op.kind = Kind::Drag;
                op.x = Pos(-30, 450);
                op.y = Pos(-40, 340);
                op.x2 = Pos(-30, 450);
                op.y2 = Pos(-40, 340);
                const int n = Int(0, 6);
                for (int i = 0; i < n; ++i) op.during.push_back(Next(true));
                const int h = Int(0, 3) == 0 ? Int(1, 2) : 0;
                for (int i = 0; i < h; ++i) op.fromHandler.push_back(Line());
                break;
            }
        }
        return op;
    }

    std::mt19937 rng_;
    bool otherButtons_;
    bool pictures_;
    int serial_ = 0;
};

// A new standard font of the size and style a FontStyle step names.
inline host::FontRef StyledFont(host::Host& host, const Op& op) {
    host::FontRef font = host.NewStdFont();
    font->PutProperty(host::kFontSize, Variant::Cy(host::Currency{int64_t{op.a} * 2500}));
    font->PutProperty(host::kFontBold, Variant::Bool((op.b & 1) != 0));
    font->PutProperty(host::kFontItalic, Variant::Bool((op.b & 2) != 0));
    // A TrueType face, which the system smooths, or the default raster one.
    if (op.b & 4) font->PutProperty(host::kFontName, Variant::Bstr(u"Tahoma"));
    return font;
}

// Flood lines carry serials above any the generator hands out in a sequence.
inline std::u16string FloodLine(const Op& op, int32_t i) {
    const std::string s = "#" + std::to_string(1000000000LL + op.a * 100000LL + i);
    return std::u16string(s.begin(), s.end());
}

inline int64_t SerialOf(const std::u16string& line) {
    if (line.size() < 2 || line[0] != u'#') return -1;
    int64_t n = 0;
    for (size_t i = 1; i < line.size() && line[i] >= u'0' && line[i] <= u'9'; ++i)
        n = n * 10 + (line[i] - u'0');
    return n;
}

// A bag that holds the two limits as a container would have stored them.
class LimitsBag final : public host::PropertyBag {
public:
    LimitsBag(int32_t maxMargin, int32_t numLines) : maxMargin_(maxMargin), numLines_(numLines) {}
    Variant Read(const std::u16string& name, const Variant& defaultValue) override {
        if (name == u"MaxMargin") return Variant::I4(maxMargin_);
        if (name == u"NumLines") return Variant::I4(numLines_);
        return defaultValue;
    }
    void Write(const std::u16string&, const Variant&, const Variant&) override {}

private:
    int32_t maxMargin_, numLines_;
};

// One sequence on a fresh control and a fresh model. Run returns an empty string when
// every step agreed, or what went wrong at which step.
//
// A Driver stands for the run time; positions and sizes are its display's pixels:
//   Driver();  AmbrelBox& Box();  host::Host& Host();
//   void Resize(int w, int h);  void Paint();  void UserScroll(int32_t value);
//   void Wheel(int32_t delta, int32_t linesPerNotch);  // -1: a page a notch
//   void MouseDown(int16_t button, float x, float y);  MouseMove(...);  MouseUp(...);
//   void SetFontMetrics(int charWidth, int rowHeight);  // for the fonts made next
//   int TakeEventError();       // the first error the event dispatch reported, or 0
//   size_t ShownForms();        // modal forms shown so far
//   void OnStringSelected(std::function<void()>);
template <typename Driver>
class Runner {
public:
    Runner() {
        d_.OnStringSelected([this] {
            ++selections_;
            for (const auto& line : handlerLines_) {
                ++added_;
                d_.Box().AddLine(line);
            }
        });
        d_.Resize(217, 100);
    }

    std::string Run(const std::vector<Op>& ops, int64_t& steps) {
        for (size_t i = 0; i < ops.size(); ++i) {
            std::string why = Step(ops[i], steps);
            if (!why.empty()) return "step " + std::to_string(i + 1) + ": " + why;
        }
        return {};
    }

private:
    int EventError() { return d_.TakeEventError(); }

    std::string Step(const Op& op, int64_t& steps) {
        ++steps;
        int expected = 0, got = 0;
        AmbrelBox& box = d_.Box();
        switch (op.kind) {
            case Kind::AddLine:
                ++added_;
                expected = model_.AddLine(op.text);
                got = ErrorOf([&] { box.AddLine(op.text); });
                break;
            case Kind::PutNumLines: {
                expected = model_.PutNumLines(op.a);
                int32_t n = op.a;
                got = ErrorOf([&] { box.SetNumLines(n); });
                if (n != model_.numLines) return "NumLines put wrote back " + std::to_string(n);
                break;
            }
            case Kind::PutMaxMargin: {
                model_.maxMargin = std::max(op.a, 1);
                int32_t n = op.a;
                got = ErrorOf([&] { box.SetMaxMargin(n); });
                break;
            }
            case Kind::StoredLimits: {
                LimitsBag bag(op.a, op.b);
                model_.maxMargin = op.a;
                model_.numLines = op.b;
                got = ErrorOf([&] { box.ReadProperties(bag); });
                break;
            }
            case Kind::Clear:
                model_.Clear();
                got = ErrorOf([&] { box.Clear(); });
                break;
            case Kind::Scroll:
                model_.UserScroll(op.a);
                d_.UserScroll(op.a);
                got = EventError();
                break;
            case Kind::Wheel:
                model_.Wheel(op.a, op.b);
                d_.Wheel(op.a, op.b);
                got = EventError();
                break;
            case Kind::Resize:
                d_.Resize(op.a, op.b);
                got = EventError();
                break;
            case Kind::Paint:
                d_.Paint();
                got = EventError();
                break;
            case Kind::ChangeFont: {
                d_.SetFontMetrics(op.a, op.b);
                host::FontRef font = d_.Host().NewStdFont();
                font->PutProperty(host::kFontBold, Variant::Bool(op.a % 2 == 0));
                got = ErrorOf([&] { box.SetFont(font); });
                break;
            }
            case Kind::PutLock: {
                const LockCase& c = LockCases()[static_cast<size_t>(op.a)];
                if (!model_.selecting) {
                    if (c.result) {
                        expected = model_.PutLock(*c.result);  // False shows the queue
                    } else {
                        expected = 13;
                    }
                }
                Variant v = c.value;
                got = ErrorOf([&] { box.SetLockDisplay(v); });
                break;
            }
            case Kind::Move:
                d_.MouseMove(1, op.x, op.y);
                got = EventError();
                break;
            case Kind::OtherButton: {
                // Inside a drag the release of this button would end the drag, so only
                // the press is given there; the modal dialog runs inside it.
                const size_t shown = d_.ShownForms();
                d_.MouseDown(static_cast<int16_t>(op.a), 10, 10);
                if (!model_.selecting) d_.MouseUp(static_cast<int16_t>(op.a), 10, 10);
                got = EventError();
                if (d_.ShownForms() != shown + 1) return "the About dialog did not open";
                break;
            }
            case Kind::LeftPress:
                // Ignored during a drag; starts one when the drag's own press found an
                // empty history and lines came since.
                model_.Press();
                d_.MouseDown(1, op.x, op.y);
                got = EventError();
                break;
            case Kind::PutColor: {
                host::OleColor c = static_cast<host::OleColor>(op.b);
                got = ErrorOf([&] { op.a == 0 ? box.SetForeColor(c) : box.SetBackColor(c); });
                break;
            }
            case Kind::FontStyle: {
                host::FontRef font = StyledFont(d_.Host(), op);
                got = ErrorOf([&] { box.SetFont(font); });
                break;
            }
            case Kind::Flood: {
                int32_t n = op.a;
                got = ErrorOf([&] { box.SetNumLines(n); });
                expected = model_.PutNumLines(op.a);
                // The lines are numbered on from the generator's serials of this step.
                for (int32_t i = 0; i < op.b && got == expected; ++i) {
                    if (i == op.b / 2) {
                        model_.UserScroll(op.c);
                        d_.UserScroll(op.c);
                        if ((got = EventError()) != 0) break;
                    }
                    const std::u16string line = FloodLine(op, i);
                    ++added_;
                    expected = model_.AddLine(line);
                    got = ErrorOf([&] { box.AddLine(line); });
                }
                break;
            }
            case Kind::Drag: {
                model_.Press();
                d_.MouseDown(1, op.x, op.y);
                if (const int e = EventError()) return "press raised " + std::to_string(e);
                if (std::string why = Compare(); !why.empty()) return "after the press: " + why;
                for (const Op& d : op.during) {
                    if (std::string why = Step(d, steps); !why.empty())
                        return "during the drag, " + Describe(d) + ": " + why;
                }
                const bool dragging = model_.selecting;
                const int selectionsBefore = selections_;
                handlerLines_ = dragging ? op.fromHandler : std::vector<std::u16string>{};
                d_.MouseUp(1, op.x2, op.y2);
                got = EventError();
                // The handler ran while the drag still held the lock: its lines were
                // queued behind the others and pushed with them.
                for (const auto& line : handlerLines_) model_.queue.push_back(line);
                expected = model_.Release();
                handlerLines_.clear();
                if (selections_ - selectionsBefore != (dragging ? 1 : 0))
                    return "StringSelected raised " + std::to_string(selections_ - selectionsBefore) +
                           " times";
                break;
            }
        }
        if (got != expected)
            return "raised error " + std::to_string(got) + ", the model expects " +
                   std::to_string(expected);
        return Compare();
    }

    std::string Compare() {
        AmbrelBox& box = d_.Box();
        clsLines& lines = AmbrelBoxProbe::HistoryOf(box).Lines();
        std::vector<std::u16string> shown;
        for (int32_t i = 1; i <= lines.Count(); ++i) shown.emplace_back(lines.Item(i).Text());
        const std::vector<std::u16string> modelLines(model_.lines.begin(), model_.lines.end());
        if (shown != modelLines)
            return "history holds " + std::to_string(shown.size()) + " lines, the model " +
                   std::to_string(modelLines.size()) +
                   (shown.empty() ? "" : "; newest \"" + Narrow(shown.front()) + "\"");
        auto& pending = AmbrelBoxProbe::HistoryOf(box).Pending();
        const std::vector<std::u16string> queued(pending.begin(), pending.end());
        if (queued != model_.queue)
            return "queue holds " + std::to_string(queued.size()) + " lines, the model " +
                   std::to_string(model_.queue.size());
        const host::ScrollBar& vPos = d_.Host().VPos();
        if (vPos.Min() != model_.min || vPos.Max() != model_.max || vPos.Value() != model_.value) {
            std::ostringstream o;
            o << "vPos Min/Max/Value " << vPos.Min() << "/" << vPos.Max() << "/" << vPos.Value()
              << ", the model " << model_.min << "/" << model_.max << "/" << model_.value;
            return o.str();
        }
        if (box.LockDisplay() != model_.lock) return "LockDisplay reads " + std::to_string(box.LockDisplay());
        if (AmbrelBoxProbe::DragOf(box).Selecting() != model_.selecting) return "drag state differs";
        if (box.NumLines() != model_.numLines) return "NumLines reads " + std::to_string(box.NumLines());
        if (box.MaxMargin() != model_.maxMargin) return "MaxMargin reads " + std::to_string(box.MaxMargin());

        // Nothing lost: every line the host added is shown, queued, or was dropped by
        // the limit or by Clear, and no line is there twice. (The order of both is the
        // model's, compared above.)
        if (added_ != static_cast<int64_t>(shown.size() + queued.size()) + model_.dropped)
            return std::to_string(added_) + " lines added, " + std::to_string(shown.size()) +
                   " in the history, " + std::to_string(queued.size()) + " queued, " +
                   std::to_string(model_.dropped) + " dropped";
        std::set<int64_t> seen;
        for (const auto& line : shown)
            if (!seen.insert(SerialOf(line)).second) return "\"" + Narrow(line) + "\" twice";
        for (const auto& line : queued)
            if (!seen.insert(SerialOf(line)).second) return "\"" + Narrow(line) + "\" twice";
        return {};
    }

    Driver d_;
    HistoryModel model_;
    int64_t added_ = 0;  // lines the host has added
    std::vector<std::u16string> handlerLines_;
    int selections_ = 0;
};

// Removes steps (whole chunks, then single ones, then steps inside drags) while the
// sequence still fails.
template <typename Fails>
std::vector<Op> ShrinkWith(std::vector<Op> ops, const Fails& fails) {
    for (size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at + chunk <= ops.size();) {
            std::vector<Op> candidate = ops;
            candidate.erase(candidate.begin() + static_cast<long>(at),
                            candidate.begin() + static_cast<long>(at + chunk));
            if (fails(candidate))
                ops = std::move(candidate);
            else
                at += chunk;
        }
    }
    for (size_t i = 0; i < ops.size(); ++i) {
        for (size_t j = 0; j < ops[i].during.size();) {
            std::vector<Op> candidate = ops;
            candidate[i].during.erase(candidate[i].during.begin() + static_cast<long>(j));
            if (fails(candidate))
                ops = std::move(candidate);
            else
                ++j;
        }
    }
    return ops;
}

template <typename Driver>
std::vector<Op> Shrink(std::vector<Op> ops) {
    return ShrinkWith(std::move(ops), [](const std::vector<Op>& candidate) {
        Runner<Driver> r;
        int64_t steps = 0;
        return !r.Run(candidate, steps).empty();
    });
}

// Runs `sequences` seeded sequences (seed, seed + 1, ...) of `steps` steps. Returns an
// empty string, or the failing seed, its failure and the shortest failing sequence.
template <typename Driver>
std::string RunSequences(uint32_t seed, int sequences, int steps, bool floods,
                         bool otherButtons, int64_t& stepsRun) {
    for (int i = 0; i < sequences; ++i) {
        const uint32_t s = seed + static_cast<uint32_t>(i);
        const std::vector<Op> ops = Generator(s, otherButtons).Sequence(steps, floods && s % 100 == 0);
        Runner<Driver> runner;
        const std::string why = runner.Run(ops, stepsRun);
        if (why.empty()) continue;
        const std::vector<Op> shortest = Shrink<Driver>(ops);
        Runner<Driver> again;
        int64_t ignored = 0;
        std::ostringstream o;
        o << "seed " << s << ": " << why << "\nshortest failing sequence (" << shortest.size()
          << " of " << ops.size() << " steps), failing at " << again.Run(shortest, ignored) << ":\n";
        for (const Op& op : shortest) o << Describe(op, "  ") << "\n";
        return o.str();
    }
    return {};
}

// RunSequences sized from the environment under `name` (support/RunSize.h), saying how
// much ran as `what`.
template <typename Driver>
std::string RunSizedSequences(const char* name, int sequences, int steps, bool floods,
                              bool otherButtons, const char* what) {
    return RunSized(name, sequences, steps, what, [&](const RunSize& size, int64_t& stepsRun) {
        return RunSequences<Driver>(size.seed, size.sequences, size.steps, floods, otherButtons,
                                    stepsRun);
    });
}

}  // namespace ambrel::test::model
