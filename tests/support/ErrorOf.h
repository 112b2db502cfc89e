// The run-time error number a call raises; 0 when it raises none.
#pragma once
#include "host/Errors.h"

namespace ambrel::test {

template <typename F>
int ErrorOf(F&& f) {
    try {
        f();
    } catch (const host::RuntimeError& e) {
        return static_cast<int>(e.Number());
    }
    return 0;
}

}  // namespace ambrel::test
