// Any byte string given to the stream loader is refused or parsed into a bag that
// serializes back to exactly the same bytes: the format has one spelling per control.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "package/portable/PropertyStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ambrel::package;
    const auto bag = ParseStream({data, size});
    if (!bag) return 0;
    const auto again = SerializeStream(*bag);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    return 0;
}
