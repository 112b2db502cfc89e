#include "package/ConnectionPoint.h"

#include <olectl.h>

#include <new>
#include <utility>

#include "package/Module.h"

namespace ambrel::package {
namespace {

using win32::ComPtr;

// A snapshot enumerator. Items hold their own references; Next hands out new ones.
template <typename IEnum, typename Item, typename Element>
class Enumerator final : public win32::ComObject<Enumerator<IEnum, Item, Element>, win32::Answer<IEnum>> {
public:
    explicit Enumerator(std::vector<Item> items, size_t at = 0) : items_(std::move(items)), at_(at) {
        ObjectCreated();
    }
    ~Enumerator() override { ObjectDestroyed(); }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, Element* out, ULONG* fetched) noexcept override {
        if (!out || (count > 1 && !fetched)) return E_POINTER;
        ULONG n = 0;
        for (; n < count && at_ < items_.size(); ++n, ++at_) out[n] = Hand(items_[at_]);
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override {
        const size_t left = items_.size() - at_;
        at_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() noexcept override {
        at_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnum** out) noexcept override {
        if (!out) return E_POINTER;
        *out = new (std::nothrow) Enumerator(items_, at_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    static IConnectionPoint* Hand(const ComPtr<IConnectionPoint>& p) {
        return ComPtr<IConnectionPoint>(p).Detach();
    }
    static CONNECTDATA Hand(const std::pair<DWORD, ComPtr<IUnknown>>& c) {
        return CONNECTDATA{ComPtr<IUnknown>(c.second).Detach(), c.first};
    }

    std::vector<Item> items_;
    size_t at_;
};

using ConnectionEnumerator =
    Enumerator<IEnumConnections, std::pair<DWORD, ComPtr<IUnknown>>, CONNECTDATA>;
using PointEnumerator =
    Enumerator<IEnumConnectionPoints, ComPtr<IConnectionPoint>, IConnectionPoint*>;

}  // namespace

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) noexcept {
    if (!iid) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) noexcept {
    if (!out) return E_POINTER;
    *out = &owner_;
    owner_.AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) noexcept {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!sink) return E_POINTER;
    ComPtr<IUnknown> as;
    sink->QueryInterface(iid_, reinterpret_cast<void**>(as.Out()));
    // An event sink is called through IDispatch, which is all some containers give.
    if (!as && iid_ != IID_IPropertyNotifySink)
        sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(as.Out()));
    if (!as) return CONNECT_E_CANNOTCONNECT;
    try {
        connections_.push_back({nextCookie_, std::move(as)});
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    *cookie = nextCookie_++;
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) noexcept {
    for (auto it = connections_.begin(); it != connections_.end(); ++it)
        if (it->cookie == cookie) {
            connections_.erase(it);
            return S_OK;
        }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    try {
        std::vector<std::pair<DWORD, ComPtr<IUnknown>>> items;
        for (const Connection& c : connections_) items.emplace_back(c.cookie, c.sink);
        *out = new ConnectionEnumerator(std::move(items));
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::Sinks() const {
    std::vector<ComPtr<IUnknown>> sinks;
    for (const Connection& c : connections_) sinks.push_back(c.sink);
    return sinks;
}

HRESULT NewConnectionPointEnumerator(std::vector<IConnectionPoint*> points,
                                     IEnumConnectionPoints** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    try {
        std::vector<ComPtr<IConnectionPoint>> items;
        for (IConnectionPoint* p : points) items.push_back(ComPtr<IConnectionPoint>::Share(p));
        *out = new PointEnumerator(std::move(items));
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace ambrel::package
