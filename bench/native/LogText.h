// Log lines for the benchmarks: words of varied length separated by single spaces,
// exactly `length` characters, different from one line number to the next, the way a
// program's log reads (a time stamp, a level, a message).
#pragma once
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace ambrel::bench {

// The time stamp and level every log line starts with, room reserved for the rest.
inline std::u16string LogLineStart(uint32_t n, size_t length) {
    std::u16string s;
    s.reserve(length + 16);
    const uint32_t t = n * 7919u;
    for (char c : std::to_string(10000000u + t % 90000000u)) s += static_cast<char16_t>(c);
    s += u" INFO";
    return s;
}

inline std::u16string LogLine(uint32_t n, size_t length = 80) {
    static constexpr const char* kWords[] = {
        "request", "id", "accepted", "from", "worker", "queue", "depth", "ok", "retry",
        "timeout", "after", "ms", "connection", "closed", "by", "peer", "state", "ready"};
    std::u16string s = LogLineStart(n, length);
    uint32_t k = n;
    while (s.size() < length) {
        s += u' ';
        k = k * 1103515245u + 12345u;
        for (const char* w = kWords[(k >> 16) % std::size(kWords)]; *w; ++w)
            s += static_cast<char16_t>(*w);
    }
    s.resize(length);
    return s;
}

// A log line of a program that logs in Japanese and Chinese between its ASCII fields:
// the same time stamp and level, then ASCII words and words of two to four CJK
// ideographs or kana taking turns, exactly `length` code units, about half of them CJK.
inline std::u16string MixedLogLine(uint32_t n, size_t length = 80) {
    static constexpr const char* kWords[] = {"id", "ok", "retry", "ms", "peer", "state",
                                             "job", "from", "tcp", "rc"};
    static constexpr const char16_t* kCjkWords[] = {
        u"\u63A5\u7D9A", u"\u5931\u6557\u3057\u305F", u"\u518D\u8A66\u884C",
        u"\u30AD\u30E5\u30FC", u"\u5B8C\u4E86", u"\u670D\u52A1\u5668",
        u"\u8FDE\u63A5\u8D85\u65F6", u"\u51E6\u7406\u4E2D", u"\u53D7\u4FE1",
        u"\u65E5\u5FD7\u8BB0\u5F55"};
    std::u16string s = LogLineStart(n, length);
    uint32_t k = n;
    bool cjk = true;
    while (s.size() < length) {
        s += u' ';
        k = k * 1103515245u + 12345u;
        if (cjk) {
            // Two CJK words for every ASCII one: about half the line is CJK.
            s += kCjkWords[(k >> 16) % std::size(kCjkWords)];
            k = k * 1103515245u + 12345u;
            s += kCjkWords[(k >> 16) % std::size(kCjkWords)];
        } else {
            for (const char* w = kWords[(k >> 16) % std::size(kWords)]; *w; ++w)
                s += static_cast<char16_t>(*w);
        }
        cjk = !cjk;
    }
    s.resize(length);
    return s;
}

// The log line of a build tool with colour: the same 80 visible characters as LogLine,
// in four colour runs between five colour sequences (ESC [ ... m).
inline std::u16string ColouredLogLine(uint32_t n, size_t length = 80) {
    std::u16string line = LogLine(n, length);
    const std::u16string esc(1, u'\x1B');
    for (const auto& [at, sgr] : {std::pair<size_t, const char16_t*>{60, u"[0m"}, {40, u"[1;33m"},
                                  {30, u"[0m"}, {14, u"[1;31m"}, {0, u"[32m"}})
        if (at <= line.size()) line.insert(at, esc + sgr);
    return line;
}

// LogLine with three of its spaces' places taken by tabs: a table's columns.
inline std::u16string TabbedLogLine(uint32_t n, size_t length = 80) {
    std::u16string line = LogLine(n, length);
    for (const size_t at : {14u, 30u, 52u})
        if (at < line.size()) line[at] = u'\t';
    return line;
}

// Words that need the system's text engine, each 9 code units: Hebrew (right to left),
// Arabic (joined, right to left) and emoji (surrogate pairs, a skin tone modifier, a
// variation selector).
inline constexpr const char16_t* kShapedWords[] = {
    u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
    u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645",
    u"\U0001F600\U0001F44D\U0001F3FD \u2764\uFE0F"};

// LogLine n with nine of its units from the middle on taken by a shaped word, its script
// (kShapedWords) cycling with `turn`: the same length, a line of text that is not simple.
inline std::u16string ShapedLogLine(uint32_t n, size_t length, uint32_t turn) {
    std::u16string line = LogLine(n, length);
    const std::u16string_view word = kShapedWords[turn % std::size(kShapedWords)];
    const size_t at = length / 2;
    if (at + word.size() <= line.size()) line.replace(at, word.size(), word);
    return line;
}

// The logs the benchmarks feed, by number: 0 LogLine, 1 MixedLogLine, 2 ColouredLogLine,
// 3 TabbedLogLine, 4 LogLine with one line in ten a ShapedLogLine (the scripts taking
// turns), 5 ShapedLogLine only.
inline std::u16string LogLineOf(int64_t log, uint32_t n, size_t length = 80) {
    switch (log) {
        case 1: return MixedLogLine(n, length);
        case 2: return ColouredLogLine(n, length);
        case 3: return TabbedLogLine(n, length);
        case 4: return n % 10 == 0 ? ShapedLogLine(n, length, n / 10) : LogLine(n, length);
        case 5: return ShapedLogLine(n, length, n);
        default: return LogLine(n, length);
    }
}

// A line of `length` code units, words and single spaces: script 0 Latin (eight letters
// a word, a to z over and over), 1 Hebrew (eight letters a word), 2 emoji (four to a
// word, surrogate pairs, one with a skin tone modifier so clusters differ in size). The
// end is padded with spaces rather than cut inside a word.
inline std::u16string LongLine(int script, size_t length) {
    std::u16string s;
    s.reserve(length);
    if (script == 0) {
        for (size_t i = 0; i < length; ++i) s += i % 9 == 8 ? u' ' : static_cast<char16_t>(u'a' + i % 26);
        return s;
    }
    static constexpr const char16_t* kEmoji[] = {u"\U0001F600", u"\U0001F680", u"\U0001F44D\U0001F3FD",
                                                 u"\U0001F389"};
    for (uint32_t w = 0; s.size() < length; ++w) {
        std::u16string word;
        if (script == 1) {
            for (uint32_t k = 0; k < 8; ++k) word += static_cast<char16_t>(u'\u05D0' + (w * 3 + k) % 27);
        } else {
            for (const char16_t* e : kEmoji) word += e;
        }
        word += u' ';
        if (s.size() + word.size() > length) word.assign(length - s.size(), u' ');
        s += word;
    }
    return s;
}

}  // namespace ambrel::bench
