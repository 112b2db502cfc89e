// An allocation limit of the native tests' own: the test program replaces the global
// operator new, and while a limit is armed the n-th allocation from the arming fails
// with std::bad_alloc, as a full heap would; the others are served. Single-threaded,
// like the tests that use it.
#pragma once
#include <cstdint>

namespace ambrel::test {

class AllocationLimit {
public:
    // The allocation numbered failAt (1 = the next one) fails.
    explicit AllocationLimit(int64_t failAt);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

    // Allocations asked for since the arming, the failed ones included.
    int64_t Asked() const;
    // True once an allocation has been refused.
    bool Refused() const;
};

}  // namespace ambrel::test
