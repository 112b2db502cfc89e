/*
 * Keeps the sinks connected to one event interface and hands out copies of that list. Advise asks
 * a sink for the interface the point fires through and stores it under a cookie, by which Unadvise
 * finds it again. EnumConnections and Sinks copy the list with its references, so later connects
 * and disconnects do not disturb a walk in progress. One enumerator template serves connections
 * and connection points alike, a Hand overload making each kind of element.
 */
#include "package/ConnectionPoint.h"

#include <olectl.h>

#include <new>
#include <utility>

#include "package/Cursor.h"

namespace ambrel::package {
namespace {

using win32::ComPtr;

// A snapshot enumerator. Items hold their own references; Next hands out new ones.
template <typename IEnum, typename Item, typename Element>
class Enumerator final : public Cursor<Enumerator<IEnum, Item, Element>, IEnum> {
public:
    explicit Enumerator(std::vector<Item> items, size_t at = 0) noexcept
        : Enumerator::Cursor(at), items_(std::move(items)) {}

    size_t Count() const noexcept { return items_.size(); }
    IEnum* CopyAt(size_t at) const noexcept {
        try {
            return new Enumerator(items_, at);
        } catch (...) {  // the object or its copy of the items
            return nullptr;
        }
    }

    // A short read still delivers: with two items, at_ 1 and count 3, one element is written,
    // *fetched is 1 and the result is S_FALSE. Only a caller asking for at most one may leave
    // fetched null, as the result then tells the number.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, Element* out, ULONG* fetched) noexcept override {
        if (!out || (count > 1 && !fetched)) return E_POINTER;
        ULONG n = 0;
        for (; n < count && this->at_ < items_.size(); ++n, ++this->at_) out[n] = Hand(items_[this->at_]);
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }

private:
    ~Enumerator() override = default;

    // The temporary copy adds a reference and Detach passes it to the caller; items_ keeps its
    // own.
    static IConnectionPoint* Hand(const ComPtr<IConnectionPoint>& p) {
        return ComPtr<IConnectionPoint>(p).Detach();
    }
    static CONNECTDATA Hand(const std::pair<DWORD, ComPtr<IUnknown>>& c) {
        return CONNECTDATA{ComPtr<IUnknown>(c.second).Detach(), c.first};
    }

    std::vector<Item> items_;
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
    // The pointer kept is the iid_ interface itself, since firing casts it without asking again.
    // Hence no IDispatch fallback for IPropertyNotifySink: OnChanged would be called through the
    // wrong vtable.
    sink->QueryInterface(iid_, reinterpret_cast<void**>(as.Out()));
    // An event sink is called through IDispatch, which is all some containers give.
    if (!as && iid_ != IID_IPropertyNotifySink)
        sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(as.Out()));
    if (!as) return CONNECT_E_CANNOTCONNECT;
    try {
        // The cookie advances only after this succeeds, so a failed Advise uses none up and leaves
        // *cookie 0.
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

// Each copy holds a reference, so a sink disconnected during a firing stays alive, and is still in
// that firing's list.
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
