/*
 * Serves the control's fixed verb list to a container through a COM enumerator. NewVerbEnumerator
 * starts one at the first entry; Next copies entries out from the position at_, inherited from
 * Cursor, and moves it on. The table is constant, so enumerators share no changing state.
 */
#include "package/Verbs.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "package/Cursor.h"

namespace ambrel::package {

namespace {

struct Verb {
    LONG id;
    const wchar_t* name;
    DWORD attributes;
};

// The primary verb (activation) is the one a container puts on its object menu; the
// standard verbs follow, none of which changes the control's data.
constexpr Verb kVerbs[] = {
    {OLEIVERB_PRIMARY, L"&Activate", OLEVERBATTRIB_NEVERDIRTIES | OLEVERBATTRIB_ONCONTAINERMENU},
    {OLEIVERB_SHOW, L"&Show", OLEVERBATTRIB_NEVERDIRTIES},
    {OLEIVERB_INPLACEACTIVATE, L"Activate &in place", OLEVERBATTRIB_NEVERDIRTIES},
    {OLEIVERB_UIACTIVATE, L"&UI activate", OLEVERBATTRIB_NEVERDIRTIES},
    {OLEIVERB_HIDE, L"&Hide", OLEVERBATTRIB_NEVERDIRTIES},
};
constexpr ULONG kVerbCount = sizeof kVerbs / sizeof kVerbs[0];

class VerbEnumerator final : public Cursor<VerbEnumerator, IEnumOLEVERB> {
public:
    explicit VerbEnumerator(size_t at) noexcept : Cursor(at) {}

    size_t Count() const noexcept { return kVerbCount; }
    // Null when memory runs out; the copy starts at the given position.
    IEnumOLEVERB* CopyAt(size_t at) const noexcept { return new (std::nothrow) VerbEnumerator(at); }

    // The caller owns each name handed out (CoTaskMemFree).
    HRESULT STDMETHODCALLTYPE Next(ULONG count, OLEVERB* out, ULONG* fetched) noexcept override {
        if (fetched) *fetched = 0;
        if (!out) return E_POINTER;
        // Without fetched, a caller asking for several could not learn how many entries were
        // filled.
        if (count != 1 && !fetched) return E_INVALIDARG;
        ULONG n = 0;
        for (; n < count && at_ < kVerbCount; ++n, ++at_) {
            const Verb& v = kVerbs[at_];
            const size_t bytes = (std::wcslen(v.name) + 1) * sizeof(wchar_t);
            auto* name = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
            if (!name) {
                // A failed call hands out nothing: if the third allocation fails from position 0,
                // two names are freed and at_ returns from 2 to 0.
                for (ULONG i = 0; i < n; ++i) CoTaskMemFree(out[i].lpszVerbName);
                at_ -= n;
                return E_OUTOFMEMORY;
            }
            std::memcpy(name, v.name, bytes);
            out[n] = OLEVERB{v.id, name, MF_STRING | MF_ENABLED, v.attributes};
        }
        if (fetched) *fetched = n;
        // With five verbs, asking for three twice gives three with S_OK, then two with S_FALSE.
        return n == count ? S_OK : S_FALSE;
    }

private:
    ~VerbEnumerator() override = default;
};

}  // namespace

HRESULT NewVerbEnumerator(IEnumOLEVERB** out) noexcept {
    if (!out) return E_POINTER;
    *out = new (std::nothrow) VerbEnumerator(0);
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace ambrel::package
