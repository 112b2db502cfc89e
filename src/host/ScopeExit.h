// Runs a function when the scope ends, however it ends: the one scope guard of the
// project. The function must not throw (it runs during unwinding too).
//
//   auto reset = ScopeExit([&] { bPushing = false; });
#pragma once
#include <utility>

namespace ambrel::host {

template <class F>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(F f) noexcept : f_(std::move(f)) {}
    ~ScopeExit() {
        if (armed_) f_();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    // The scope ends without running the function.
    void Dismiss() noexcept { armed_ = false; }

private:
    F f_;
    bool armed_ = true;
};

}  // namespace ambrel::host
