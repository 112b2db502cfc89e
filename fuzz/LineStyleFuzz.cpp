// The line parser against a reference that finds the whole sequences with a regular
// expression written from the rules, and the tab rule over the shown text. Properties:
// the shown text is the line less the sequences the reference finds; the runs start at
// 0, ascend strictly inside the text, differ from their neighbours and name only
// colours that exist; a line without ESC comes back as it was with no runs; the runs of
// any row cut of the line start at 0 and ascend; every tab ends on a stop and is at most
// one stop wide.
#include <fuzzer/FuzzedDataProvider.h>

#include <regex>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "host/TabStops.h"
#include "text/LineStyle.h"

namespace {

using ambrel::text::ColorRun;

// Each byte is one code unit: ASCII as itself, the rest beyond ASCII (U+3080 on), so
// the reference can match the byte string.
std::u16string Units(const std::string& bytes) {
    std::u16string s;
    for (const unsigned char b : bytes) s += b < 0x80 ? char16_t{b} : static_cast<char16_t>(0x3000 + b);
    return s;
}

// The line less its whole sequences, found at every ESC from the left. An ESC '[' or
// ESC ']' that does not finish as a CSI or OSC is no sequence of the third kind.
std::string ReferenceVisible(const std::string& line) {
    static const std::regex kWhole(
        "\\x1B(\\[[\\x30-\\x3F]*[\\x20-\\x2F]*[\\x40-\\x7E]"
        "|\\][\\s\\S]*?(\\x07|\\x1B\\\\)"
        "|(?![\\[\\]])[\\x20-\\x2F]*[\\x30-\\x7E])");
    std::string visible;
    for (size_t i = 0; i < line.size();) {
        std::smatch m;
        if (line[i] == '\x1B' &&
            std::regex_search(line.cbegin() + static_cast<std::ptrdiff_t>(i), line.cend(), m, kWhole,
                              std::regex_constants::match_continuous)) {
            i += static_cast<size_t>(m.length(0));
            continue;
        }
        visible += line[i++];
    }
    return visible;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int32_t stop = in.ConsumeIntegralInRange<int32_t>(0, 400);
    const uint32_t cut = in.ConsumeIntegral<uint32_t>();
    // The reference's matcher recurses per unit: keep lines short.
    const std::string bytes = in.ConsumeRandomLengthString(400);
    const std::u16string line = Units(bytes);

    const ambrel::text::StyledLine out = ambrel::text::ParseLine(line);
    FUZZ_CHECK(out.text == Units(ReferenceVisible(bytes)));
    if (!ambrel::text::FindMarks(line).escape) FUZZ_CHECK(out.text == line && out.runs.empty());

    const auto& runs = out.runs;
    FUZZ_CHECK(runs.empty() || runs.front().start == 0);
    for (size_t k = 0; k < runs.size(); ++k) {
        FUZZ_CHECK(runs[k].start < out.text.size());
        if (k > 0) {
            FUZZ_CHECK(runs[k].start > runs[k - 1].start);
            FUZZ_CHECK(runs[k].fore != runs[k - 1].fore || runs[k].back != runs[k - 1].back);
        }
        for (const uint16_t code : {runs[k].fore, runs[k].back})
            FUZZ_CHECK(code <= ambrel::text::kControlBack ||
                       (code & ~ambrel::text::kTrueColor) < out.trueColors.size());
    }

    // A row cut anywhere: its runs start at its own 0 and ascend inside it.
    const uint32_t length = static_cast<uint32_t>(out.text.size());
    const uint32_t begin = length ? cut % (length + 1) : 0, end = length ? begin + (cut >> 16) % (length - begin + 1) : 0;
    std::vector<ambrel::host::PrintRun> row;
    ambrel::text::RowRunsInto(row, runs, out.trueColors, begin, end, 1, 2);
    FUZZ_CHECK(row.empty() == (runs.empty() || begin >= end));
    for (size_t k = 0; k < row.size(); ++k) {
        FUZZ_CHECK(k == 0 ? row[k].start == 0 : row[k].start > row[k - 1].start);
        FUZZ_CHECK(row[k].start < static_cast<int32_t>(end - begin));
    }

    // Tabs over the shown text, every other unit 1 to 16 wide.
    auto widthOf = [](char16_t c) { return 1 + (c & 15); };
    const auto xs = ambrel::host::RowPositions(out.text, 0, out.text.size(), widthOf, stop);
    for (size_t i = 0; i < out.text.size(); ++i) {
        const int32_t w = xs[i + 1] - xs[i];
        if (out.text[i] != u'\t') FUZZ_CHECK(w == widthOf(out.text[i]));
        else if (stop > 0) FUZZ_CHECK(w > 0 && w <= stop && xs[i + 1] % stop == 0);
        else FUZZ_CHECK(w == 0);
    }
    return 0;
}
