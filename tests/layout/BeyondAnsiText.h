// Text beyond the ANSI code page, checked the same way on every run time and code page:
// one table of texts, and the checks every one of them must pass on a control.
//
// The checks measure every character by itself on pctDisplay (a surrogate pair as one
// character), independently of the control, and expect:
//   AddLine, Refresh and a paint succeed;
//   the rows break where the wrap rule puts them with each character's own width (a
//     line the run time's text engine lays out: between user-perceived characters,
//     every row fitting as the engine lays it out);
//   no row breaks a surrogate pair;
//   every row fits left of the scroll bar unless it is a single character wider than
//     the room (which stands alone), and no row is empty;
//   a drag over the whole view returns the text unchanged, its rows joined by CR LF.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control/AmbrelBox.h"
#include "support/AmbrelBoxProbe.h"
#include "host/Arith.h"
#include "host/Host.h"
#include "text/SurrogatePairs.h"
#include "store/clsLine.h"
#include "store/clsLines.h"
#include "text/Clusters.h"

namespace ambrel::test {

struct BeyondAnsiCase {
    const char* name;
    std::u16string text;
};

inline std::vector<BeyondAnsiCase> BeyondAnsiCases() {
    return {
        {"CJK without spaces",
         u"ERR:\u30C7\u30FC\u30BF\u30D9\u30FC\u30B9\u3078\u306E\u63A5\u7D9A\u304C\u5931\u6557"
         u"\u3057\u307E\u3057\u305F\u3002\u518D\u8A66\u884C\u307E\u3067\u4E94\u79D2\u5F85"
         u"\u6A5F\u3057\u307E\u3059\u3002\u8A2D\u5B9A\u30D5\u30A1\u30A4\u30EB\u3092\u78BA"
         u"\u8A8D\u3057\u3066\u304F\u3060\u3055\u3044\u3002\u4E2D\u6587\u65E5\u5FD7\u6D4B"
         u"\u8BD5\u884C\u5B57\u7B26\u5BBD\u5EA6"},
        {"CJK with spaces",
         u"job 42: \u30A8\u30E9\u30FC \u767A\u751F \u63A5\u7D9A \u5931\u6557 \u518D\u8A66\u884C "
         u"\u4E94\u79D2\u5F8C \u8A2D\u5B9A \u78BA\u8A8D \u670D\u52A1\u5668 \u8FDE\u63A5 "
         u"\uD55C\uAD6D\uC5B4 \uD14C\uC2A4\uD2B8 \u5B8C\u4E86 ok"},
        {"Cyrillic",
         u"12:00:01 \u041E\u0448\u0438\u0431\u043A\u0430 \u043F\u043E\u0434\u043A\u043B\u044E"
         u"\u0447\u0435\u043D\u0438\u044F \u043A \u0441\u0435\u0440\u0432\u0435\u0440\u0443 "
         u"\u0431\u0430\u0437\u044B \u0434\u0430\u043D\u043D\u044B\u0445, \u043F\u043E\u0432"
         u"\u0442\u043E\u0440 \u0447\u0435\u0440\u0435\u0437 5 \u0441\u0435\u043A\u0443\u043D"
         u"\u0434 \u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416"
         u"\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416"},
        {"Greek",
         u"warn: \u03A3\u03C6\u03AC\u03BB\u03BC\u03B1 \u03C3\u03CD\u03BD\u03B4\u03B5\u03C3"
         u"\u03B7\u03C2 \u03C3\u03C4\u03BF\u03BD \u03B4\u03B9\u03B1\u03BA\u03BF\u03BC\u03B9"
         u"\u03C3\u03C4\u03AE: \u03BD\u03AD\u03B1 \u03C0\u03C1\u03BF\u03C3\u03C0\u03AC\u03B8"
         u"\u03B5\u03B9\u03B1 \u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9"
         u"\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9"},
        {"combining marks",
         u"name=\u0065\u0301\u0074\u0065\u0301 cafe\u0301 n\u0303o\u0303 a\u0308\u0304b\u0323"
         u"\u0307 Zalgo:Z\u0351\u036B\u0343a\u0352\u0310l\u0364g\u0350o\u0300\u0301\u0302"
         u" end of the marked part, then plain ASCII to wrap a little further"},
        {"pairs beyond the BMP",
         u"emoji \U0001F600\U0001F601\U0001F602\U0001F603 ext-B \U0002000B\U0002000C"
         u"\U00020021\U00020022\U00020023\U00020024\U00020025\U00020026\U00020027\U00020028"
         u"\U00020029\U0002002A\U0002002B\U0002002C\U0002002D\U0002002E\U0002002F\U00020030"
         u"\U00020031\U00020032\U00020033\U00020034\U00020035\U00020036\U00020037 done"},
        {"unpaired surrogates",
         u"lone high \xD800 and low \xDC00, two highs \xDBFF\xDBFF, reversed \xDC00\xD800, "
         u"a pair \U0001F600 then a high at the very end \xD83D"},
        {"best-fit Latin",
         u"\u0141\u00F3d\u017A: \u0101 \u014D \u0142 \u0100\u0101\u0112\u0113\u012A\u012B"
         u"\u014C\u014D\u016A\u016B Pozna\u0144 Gda\u0144sk \u0141\u0142\u0142\u0142\u0142"
         u"\u0142\u0142\u0142 and plain ASCII so that the line runs over two rows or more"},
    };
}

// Ordinary log lines, ASCII only, each long enough for several rows at 4800 twips: the
// checks hold for them at any margin too (a wide margin makes soft breaks that carry
// many characters onto the next row).
inline std::vector<std::u16string> OrdinaryLogLines() {
    return {
        u"2026-12-24 15:32:24.118 INFO  [worker-3] Connection to the order service established "
        u"after 3 retries; the queue holds 1,204 messages waiting for delivery to the warehouse "
        u"system",
        u"2026-12-24 15:32:24.352 WARN  [worker-1] Slow response from the payment gateway: "
        u"2,418 ms for request 7f3a-91c2, above the 1,500 ms limit set in the configuration",
        u"2026-12-24 15:32:25.007 ERROR [scheduler] Job nightly-export failed at step 4 of 9 "
        u"(write archive): the disk holding /var/spool/export has 312 MB left of 40 GB",
        u"2026-12-24 15:32:25.640 DEBUG [http-8080] GET /api/v2/orders?customer=10442&status="
        u"open&page=3 answered 200 with 48 items in 37 ms from cache",
        u"2026-12-24 15:32:26.001 INFO  [main] Checkpoint written: 18,220 lines in the history, "
        u"2 lines queued during the last selection, view at the newest line",
    };
}

// What the checks need of a control on a run time.
struct BeyondAnsiRig {
    AmbrelBox& box;
    host::Host& host;
    // A press at (x, y) of the display, a move to and a release at (x2, y2), all in
    // scale units; the texts StringSelected carried so far.
    std::function<void(float x, float y, float x2, float y2)> drag;
    std::function<std::vector<std::u16string>()> selected;
    // Errors the run time's sink has recorded (a paint's, say).
    std::function<size_t()> sinkErrors;
    std::function<void()> paint;
};

// Each code unit's own width: measured alone on pctDisplay, a pair measured whole on its
// first unit and 0 on its second, rounded as the width table is.
inline std::vector<int32_t> OwnWidths(host::Host& host, std::u16string_view text) {
    std::vector<int32_t> w(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text::IsSecondHalfAt(text, i)) continue;
        const size_t n = text::IsPairAt(text, i) ? 2 : 1;
        w[i] = host::ToLong(host.Display().TextWidth(std::u16string(text.substr(i, n))));
    }
    return w;
}

// The wrap rule over the given widths: the 0-based start of every row. The carried part
// of a soft break is summed afresh.
inline std::vector<int32_t> WrapRule(std::u16string_view text, const std::vector<int32_t>& w,
                                     double available, int32_t maxMargin) {
    std::vector<int32_t> starts{0};
    int64_t running = 0;
    int32_t lastSpace = 1;
    for (int32_t i = 1; i <= static_cast<int32_t>(text.size()); ++i) {
        running += w[i - 1];
        const int32_t rowStart = starts.back() + 1;
        if (static_cast<double>(running) > available && i > rowStart &&
            !text::IsSecondHalfAt(text, static_cast<size_t>(i - 1))) {
            int64_t carried = 0;
            for (int32_t k = lastSpace; k <= i; ++k) carried += w[k - 1];
            const bool soft = lastSpace > rowStart && i - lastSpace <= maxMargin &&
                              static_cast<double>(carried) <= available;
            starts.push_back((soft ? lastSpace : i) - 1);
            running = soft ? carried : w[i - 1];
        }
        if (text[i - 1] == u' ') lastSpace = i;
    }
    return starts;
}

inline std::vector<std::u16string> SplitRows(const std::u16string& broken) {
    std::vector<std::u16string> rows(1);
    for (size_t i = 0; i < broken.size(); ++i) {
        if (broken[i] == u'\r' && i + 1 < broken.size() && broken[i + 1] == u'\n') {
            rows.emplace_back();
            ++i;
        } else {
            rows.back() += broken[i];
        }
    }
    return rows;
}

// A text whose surrogate pair is the character that overflows the first row: ASCII up
// to the room, then the pair.
inline std::u16string PairAtTheBreak(host::Host& host) {
    const double available = static_cast<double>(host.ScaleWidth()) - host.VPos().Width();
    const int32_t a = host::ToLong(host.Display().TextWidth(u"a"));
    std::u16string text;
    while (static_cast<double>(a) * static_cast<double>(text.size() + 1) <= available) text += u'a';
    return text + u"\U0001F600\U0001F601 after the pair";
}

// The rows of a simple line: where the wrap rule puts them with each character's own width.
inline void CheckOwnWidthRows(BeyondAnsiRig& rig, const std::u16string& text,
                              const std::vector<std::u16string>& rows, double available) {
    AmbrelBox& box = rig.box;
    const std::vector<int32_t> w = OwnWidths(rig.host, text);
    const std::vector<int32_t> expected = WrapRule(text, w, available, box.MaxMargin());
    ASSERT_EQ(rows.size(), expected.size()) << "rows: " << rows.size();
    size_t at = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(static_cast<int32_t>(at), expected[r]) << "row " << r + 1;
        EXPECT_FALSE(text::IsSecondHalfAt(text, at)) << "row " << r + 1 << " splits a pair";
        int64_t width = 0;
        size_t chars = 0;
        for (size_t i = at; i < at + rows[r].size(); ++i) {
            width += w[i];
            if (!text::IsSecondHalfAt(text, i)) ++chars;
        }
        if (chars > 1) {
            EXPECT_LE(static_cast<double>(width), available) << "row " << r + 1 << " is too wide";
        }
        EXPECT_FALSE(rows[r].empty()) << "row " << r + 1 << " is empty";
        at += rows[r].size();
    }
    EXPECT_EQ(at, text.size());
}

inline void CheckDragReturnsAll(BeyondAnsiRig& rig, const std::u16string& text, const std::u16string& broken) {
    // Every row is on view: from above the top row down past the right end of row 1.
    const float below = rig.host.ScaleHeight() + 500;
    rig.drag(1, 1, rig.host.ScaleWidth() + 500, below);
    const std::vector<std::u16string> selected = rig.selected();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], broken);
    std::u16string joined;
    for (const auto& row : SplitRows(selected[0])) joined += row;
    EXPECT_EQ(joined, text);
}

// Runs every check on one text, on a control with no lines yet.
inline void CheckBeyondAnsi(BeyondAnsiRig& rig, const std::u16string& text) {
    AmbrelBox& box = rig.box;
    EXPECT_NO_THROW(box.AddLine(text));
    EXPECT_NO_THROW(box.Refresh());
    rig.paint();
    EXPECT_EQ(rig.sinkErrors(), 0u);

    clsLines& lines = AmbrelBoxProbe::HistoryOf(box).Lines();
    ASSERT_EQ(lines.Count(), 1);
    const std::u16string broken = lines.Item(1).BrokenLine();
    const std::vector<std::u16string> rows = SplitRows(broken);
    EXPECT_GE(rows.size(), 2u) << "every text of the table wraps";

    const double available = static_cast<double>(rig.host.ScaleWidth()) - rig.host.VPos().Width();
    if (host::TextShaper* shaper = rig.host.Display().Shaper(); shaper && lines.Item(1).UsesEngine()) {
        // The engine lays the line out: rows start between user-perceived characters and
        // fit as the engine lays each out (one character wider than the room excepted).
        size_t at = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            EXPECT_TRUE(text::IsClusterBoundary(text, at)) << "row " << r + 1 << " splits a character";
            EXPECT_FALSE(rows[r].empty()) << "row " << r + 1 << " is empty";
            if (text::NextClusterBoundary(rows[r], 0) < rows[r].size()) {
                EXPECT_LE(shaper->LayoutRow(rows[r]).width, available) << "row " << r + 1 << " is too wide";
            }
            at += rows[r].size();
        }
        EXPECT_EQ(at, text.size());
    } else {
        CheckOwnWidthRows(rig, text, rows, available);
    }
    CheckDragReturnsAll(rig, text, broken);
}

}  // namespace ambrel::test
