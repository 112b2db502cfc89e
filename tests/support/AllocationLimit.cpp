/*
 * Routes the test program's global operator new through two helpers that count allocations while a
 * limit is armed and throw std::bad_alloc at the chosen one. The limit object holds no state of
 * its own: its constructor arms the counters below and its destructor disarms them. One set of
 * counters serves every limit, so limits must not overlap; the end of either would disarm both.
 */
#include "support/AllocationLimit.h"

#include <cstdlib>
#include <new>

namespace {

// 0: no limit armed. Otherwise the number of the allocation that fails first.
int64_t failAt = 0;
// Counted only while a limit is armed. It passes failAt just once, so with 3 armed the first two
// allocations are served, the third throws and the fourth is served again.
int64_t asked = 0;
bool refused = false;

void* Allocate(std::size_t size) {
    if (failAt != 0 && ++asked == failAt) {
        refused = true;
        throw std::bad_alloc();
    }
    // malloc may answer a request for 0 bytes with null, which would look like a full heap, so at
    // least 1 byte is asked for.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (failAt != 0 && ++asked == failAt) {
        refused = true;
        throw std::bad_alloc();
    }
    const auto a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 70 bytes at
    // alignment 64 become 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace ambrel::test {

AllocationLimit::AllocationLimit(int64_t n) {
    asked = 0;
    refused = false;
    // 0 would mean no limit and a negative number would never be reached, so both fail the next
    // allocation.
    failAt = n < 1 ? 1 : n;
}

AllocationLimit::~AllocationLimit() { failAt = 0; }

int64_t AllocationLimit::Asked() const { return asked; }
bool AllocationLimit::Refused() const { return refused; }

}  // namespace ambrel::test

// The replaceable allocation functions of the test program, every form, so that no
// allocation of the program passes the limit by another door.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// This form must not throw, so a refusal by the limit reaches the caller as null; it is counted
// all the same.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
