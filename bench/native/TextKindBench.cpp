// What the simple-text scan adds to a push, beside the scan for tabs and ESC every line
// already gets: 80-unit log lines, kind 0 ASCII, 1 half CJK ideographs and kana, 2 ASCII
// with a Hebrew word at its middle (not simple; the scan stops there).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "LogText.h"
#include "text/LineStyle.h"
#include "text/TextKind.h"

namespace ambrel::bench {
namespace {

std::u16string ScanLine(int64_t kind, uint32_t n) {
    if (kind == 1) return MixedLogLine(n, 80);
    std::u16string line = LogLine(n, 80);
    if (kind == 2) line.replace(40, 4, u"\u05E9\u05DC\u05D5\u05DD");
    return line;
}

template <typename Scan>
void ScanLines(benchmark::State& state, Scan scan) {
    std::array<std::u16string, 64> lines;
    for (uint32_t i = 0; i < lines.size(); ++i) lines[i] = ScanLine(state.range(0), i);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(scan(lines[i++ % lines.size()]));
}

void BM_FindMarks(benchmark::State& state) {
    ScanLines(state, [](const std::u16string& line) { return text::FindMarks(line); });
}
BENCHMARK(BM_FindMarks)->ArgNames({"kind"})->Arg(0)->Arg(1);

void BM_IsSimpleText(benchmark::State& state) {
    ScanLines(state, [](const std::u16string& line) { return text::IsSimpleText(line); });
}
BENCHMARK(BM_IsSimpleText)->ArgNames({"kind"})->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace ambrel::bench
