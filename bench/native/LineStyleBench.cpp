// Micro-benchmarks of what a push will pay to read a line's tabs and colour sequences,
// for three kinds of 80-character log line (kind 0 plain, 1 with four colour runs, 2
// with three tabs): the scan every line gets, and the parse only a line with an ESC
// gets; then the positions of a row's characters, plain against tabbed.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "LogText.h"
#include "host/TabStops.h"
#include "text/LineStyle.h"

namespace ambrel::bench {
namespace {

// 80 visible characters each (LogText.h); the coloured line is a build tool's.
std::u16string LineOfKind(int64_t kind, uint32_t n) { return LogLineOf(kind == 0 ? 0 : kind + 1, n, 80); }

void BM_ReadLine(benchmark::State& state) {
    std::array<std::u16string, 64> lines;
    for (uint32_t i = 0; i < lines.size(); ++i) lines[i] = LineOfKind(state.range(0), i);
    size_t i = 0;
    for (auto _ : state) {
        const std::u16string& line = lines[i++ % lines.size()];
        const text::TextMarks marks = text::FindMarks(line);
        benchmark::DoNotOptimize(marks);
        if (marks.escape) {
            text::StyledLine styled = text::ParseLine(line);
            benchmark::DoNotOptimize(styled);
        }
    }
}
BENCHMARK(BM_ReadLine)->ArgNames({"kind"})->Arg(0)->Arg(1)->Arg(2);

void BM_RowPositions(benchmark::State& state) {
    const std::u16string line = LineOfKind(state.range(0), 7);
    std::array<int32_t, 128> widths{};
    for (size_t c = 0; c < widths.size(); ++c) widths[c] = 90 + static_cast<int32_t>(c % 5) * 15;
    auto widthOf = [&](char16_t c) { return c < 128 ? widths[c] : 150; };
    for (auto _ : state) {
        auto xs = host::RowPositions(line, 0, line.size(), widthOf, host::TabStop(105));
        benchmark::DoNotOptimize(xs);
    }
}
BENCHMARK(BM_RowPositions)->ArgNames({"kind"})->Arg(0)->Arg(2);

}  // namespace
}  // namespace ambrel::bench
