// The checks of the package's stand-alone test programs (no gtest): a failed check
// prints what failed and its detail (a count or an HRESULT), and the exit code says
// whether any failed.
#pragma once
#include <cstdio>

namespace ambrel::test {

inline int failures = 0;

inline void Check(bool ok, const char* what, long detail = 0) {
    if (!ok) {
        ++failures;
        std::printf("FAILED: %s (%ld, 0x%08lX)\n", what, detail, static_cast<unsigned long>(detail));
    }
}

// The summary line, and the program's exit code: 0 when every check held.
inline int ChecksExitCode() {
    std::printf(failures ? "%d check(s) failed\n" : "all checks passed\n", failures);
    return failures ? 1 : 0;
}

}  // namespace ambrel::test
