// SplitInto on any text and delimiter. Properties: the pieces joined with the delimiter
// give back the input; there is one piece more than the delimiter occurs (counted left
// to right without overlaps); no piece holds a whole delimiter; pieces already in the
// list stay in front; an empty delimiter is refused and changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "store/clsStringCollection.h"

namespace {

std::u16string Units(FuzzedDataProvider& in, size_t maxLen) {
    // Mostly a tiny alphabet, so that delimiters occur, overlap and repeat.
    const bool tiny = in.ConsumeBool();
    const size_t len = in.ConsumeIntegralInRange<size_t>(0, maxLen);
    std::u16string s;
    for (size_t i = 0; i < len && in.remaining_bytes() > 0; ++i)
        s.push_back(tiny ? static_cast<char16_t>(u"\r\nab"[in.ConsumeIntegralInRange(0, 3)])
                         : in.ConsumeIntegral<char16_t>());
    return s;
}

size_t Occurrences(const std::u16string& s, const std::u16string& delim) {
    size_t n = 0;
    for (size_t p = s.find(delim); p != std::u16string::npos; p = s.find(delim, p + delim.size()))
        ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::u16string delim = in.ConsumeBool() ? std::u16string(u"\r\n") : Units(in, 4);
    const std::u16string before = Units(in, 6);
    const std::u16string text = Units(in, 2000);

    ambrel::clsStringCollection list;
    list.Add(before);
    if (delim.empty()) {
        FUZZ_CHECK(ambrel::fuzz::ErrorOf([&] { list.SplitInto(text, delim); }) ==
                   static_cast<int>(ambrel::host::ErrorNumber::InvalidProcedureCall));
        FUZZ_CHECK(list.Count() == 1 && list.Item(1) == before);
        return 0;
    }
    list.SplitInto(text, delim);

    FUZZ_CHECK(list.Item(1) == before);
    FUZZ_CHECK(static_cast<size_t>(list.Count()) == 2 + Occurrences(text, delim));
    std::u16string joined;
    for (int32_t i = 2; i <= list.Count(); ++i) {
        const std::u16string piece = list.Item(i);
        FUZZ_CHECK(piece.find(delim) == std::u16string::npos);
        if (i > 2) joined += delim;
        joined += piece;
    }
    FUZZ_CHECK(joined == text);
    return 0;
}
