// Log lines for the benchmarks: words of varied length separated by single spaces,
// exactly `length` characters, different from one line number to the next, the way a
// program's log reads (a time stamp, a level, a message).
#pragma once
#include <cstdint>
#include <string>

namespace ambrel::bench {

inline std::u16string LogLine(uint32_t n, size_t length = 80) {
    static constexpr const char* kWords[] = {
        "request", "id", "accepted", "from", "worker", "queue", "depth", "ok", "retry",
        "timeout", "after", "ms", "connection", "closed", "by", "peer", "state", "ready"};
    std::u16string s;
    s.reserve(length + 16);
    const uint32_t t = n * 7919u;
    for (char c : std::to_string(10000000u + t % 90000000u)) s += static_cast<char16_t>(c);
    s += u" INFO";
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

}  // namespace ambrel::bench
