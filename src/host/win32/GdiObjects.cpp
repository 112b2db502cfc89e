/*
 * Holds the shared counters of live objects that the owners in the header update, and the memory
 * device context's creation and deletion.
 */
#include "host/win32/GdiObjects.h"

namespace ambrel::win32 {

namespace detail {
std::atomic<long> liveGdiObjects{0}, liveMemoryDcs{0}, liveWindows{0}, liveFonts{0};
}

LiveCounts CurrentLiveCounts() {
    return {detail::liveGdiObjects.load(), detail::liveMemoryDcs.load(),
            detail::liveWindows.load(), detail::liveFonts.load()};
}

MemoryDc::MemoryDc() : dc_(::CreateCompatibleDC(nullptr)) {
    if (dc_) ++detail::liveMemoryDcs;
}

MemoryDc::~MemoryDc() {
    // Only a DeleteDC that succeeds lowers the count.
    if (dc_ && ::DeleteDC(dc_)) --detail::liveMemoryDcs;
}

}  // namespace ambrel::win32
