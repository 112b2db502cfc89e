// IUnknown written once for every COM object of the package and the run time: an object
// lists its interfaces, and ComObject answers QueryInterface from that list and keeps the
// one reference count.
//
//   class Enumerator final : public ComObject<Enumerator, Answer<IEnumOLEVERB>> { ... };
//   class Display final : public ComObject<Display, Answer<IAccessible, IDispatch>,
//                                          Answer<IOleWindow>> { ... };
//
// Answer<I, Also...> hands out I for I's IID and for each of Also's (the bases a client
// may ask for by name). IID_IUnknown gets the first entry's interface, the object's
// identity. Every interface table of the object is a base of one class, so any of them
// reaches the object, and every other table, in one static_cast.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include <atomic>

namespace ambrel::win32 {

// The IID of interface I; an interface declared without one specialises this.
template <typename I>
inline const IID& IidOf() noexcept {
    return __uuidof(I);
}

template <typename I, typename... Also>
struct Answer {
    using Interface = I;
    static bool For(REFIID iid) noexcept {
        return iid == IidOf<I>() || ((iid == IidOf<Also>()) || ...);
    }
};

namespace detail {
template <typename First, typename... Rest>
struct FirstOf {
    using type = First;
};
}  // namespace detail

// QueryInterface over the entries of self (an object deriving from every entry's
// interface): the interface with a new reference, or E_NOINTERFACE and *out null.
template <typename... Entries, typename Self>
HRESULT QueryEntries(Self* self, REFIID iid, void** out) noexcept {
    if (!out) return E_POINTER;
    using Identity = typename detail::FirstOf<Entries...>::type::Interface;
    IUnknown* found = nullptr;
    if (iid == IID_IUnknown)
        found = static_cast<Identity*>(self);
    else
        ((found = found ? found
                        : Entries::For(iid) ? static_cast<typename Entries::Interface*>(self)
                                            : nullptr),
         ...);
    *out = found;
    if (!found) return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}

// Derived may hide these with its own:
//   HRESULT QueryRefused() const noexcept   not S_OK: QueryInterface answers it, with
//                                           *out null (an object cut off from the control)
template <typename Derived, typename... Entries>
class ComObject : public Entries::Interface... {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
        if (!out) return E_POINTER;
        if (const HRESULT refused = static_cast<const Derived*>(this)->QueryRefused();
            refused != S_OK) {
            *out = nullptr;
            return refused;
        }
        return QueryEntries<Entries...>(static_cast<Derived*>(this), iid, out);
    }
    // Atomic: clients may let go on any thread.
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return static_cast<ULONG>(++refs_); }
    ULONG STDMETHODCALLTYPE Release() noexcept override {
        const LONG left = --refs_;
        if (left == 0) {
            // A hold taken and let go while the object is torn down must not delete it
            // twice, and TryAddRef must not revive it: far below zero, neither happens.
            refs_ = kTornDown;
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    HRESULT QueryRefused() const noexcept { return S_OK; }

    // Takes a reference unless the count has already reached zero (the object is going
    // on another thread): for a list of live objects that does not own them.
    bool TryAddRef() noexcept {
        LONG n = refs_.load();
        while (n > 0)
            if (refs_.compare_exchange_weak(n, n + 1)) return true;
        return false;
    }

protected:
    ComObject() = default;
    // The last Release deletes the object through this, whatever Derived's own destructor's
    // access.
    virtual ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

private:
    static constexpr LONG kTornDown = -0x40000000;
    std::atomic<LONG> refs_{1};
};

// A part of another COM object with interfaces of its own (a connection point): its
// reference count is its owner's, so a client that holds the part keeps the owner.
template <typename Derived, typename... Entries>
class ComPart : public Entries::Interface... {
public:
    explicit ComPart(IUnknown& owner) noexcept : owner_(owner) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
        return QueryEntries<Entries...>(static_cast<Derived*>(this), iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return owner_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return owner_.Release(); }

private:
    IUnknown& owner_;
};

}  // namespace ambrel::win32
