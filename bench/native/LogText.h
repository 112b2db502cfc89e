// Log lines for the benchmarks: words of varied length separated by single spaces,
// exactly `length` characters, different from one line number to the next, the way a
// program's log reads (a time stamp, a level, a message).
#pragma once
#include <cstdint>
#include <string>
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

// The logs the benchmarks feed, by number: 0 LogLine, 1 MixedLogLine, 2 ColouredLogLine,
// 3 TabbedLogLine.
inline std::u16string LogLineOf(int64_t log, uint32_t n, size_t length = 80) {
    switch (log) {
        case 1: return MixedLogLine(n, length);
        case 2: return ColouredLogLine(n, length);
        case 3: return TabbedLogLine(n, length);
        default: return LogLine(n, length);
    }
}

}  // namespace ambrel::bench
