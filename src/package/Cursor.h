// What the package's enumerators (IEnumOLEVERB, IEnumConnections, IEnumConnectionPoints)
// share: a cursor over a fixed sequence, with Skip, Reset and Clone, counted among the
// module's live objects. Derived has Count(), the sequence's length, CopyAt(at), a new
// enumerator of the same sequence with its cursor at `at` (nullptr when out of memory),
// and its own Next.
#pragma once
#include <windows.h>
#include <ole2.h>

#include <cstddef>

#include "host/win32/com/ComObject.h"
#include "package/Module.h"

namespace ambrel::package {

template <typename Derived, typename IEnum>
class Cursor : public win32::ComObject<Derived, win32::Answer<IEnum>> {
public:
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override {
        const size_t left = Self().Count() - at_;
        at_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() noexcept override {
        at_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnum** out) noexcept override {
        if (!out) return E_POINTER;
        *out = Self().CopyAt(at_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

protected:
    explicit Cursor(size_t at) noexcept : at_(at) { ObjectCreated(); }
    ~Cursor() override { ObjectDestroyed(); }

    size_t at_;  // the next item Next hands out; at most Count()

private:
    const Derived& Self() const noexcept { return static_cast<const Derived&>(*this); }
};

}  // namespace ambrel::package
