// What every fuzz target shares: a failed property stops the run with a message that
// names it, so the crash report says which rule broke, not only where.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "support/ErrorOf.h"

#define FUZZ_CHECK(cond)                                                              \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, __FILE__, \
                         __LINE__);                                                   \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

namespace ambrel::fuzz {

// The run-time error number of what f raises; 0 when it raises none. Anything that is
// not a RuntimeError escapes and ends the run: the core raises nothing else.
using test::ErrorOf;

}  // namespace ambrel::fuzz
