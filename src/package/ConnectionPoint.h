// A connection point of the control (the __AmbrelBox event source, IPropertyNotifySink)
// and the enumerators COM asks of it. A connection point is part of the control object:
// its reference count is the control's.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <vector>

#include "host/win32/ComPtr.h"
#include "host/win32/com/ComObject.h"

namespace ambrel::package {

class ConnectionPoint final
    : public win32::ComPart<ConnectionPoint, win32::Answer<IConnectionPoint>> {
public:
    // `owner` is the control's container interface; it outlives this object.
    ConnectionPoint(IConnectionPointContainer& owner, const IID& iid)
        : ComPart(owner), owner_(owner), iid_(iid) {}

    const IID& Iid() const noexcept { return iid_; }
    // The connected sinks, as their interface iid_ (taken at Advise), for one firing:
    // a snapshot, so a sink may unadvise while it is called.
    std::vector<win32::ComPtr<IUnknown>> Sinks() const;
    void DisconnectAll() noexcept { connections_.clear(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) noexcept override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(
        IConnectionPointContainer** out) noexcept override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) noexcept override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) noexcept override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) noexcept override;

private:
    struct Connection {
        DWORD cookie;
        win32::ComPtr<IUnknown> sink;
    };
    IConnectionPointContainer& owner_;
    IID iid_;
    std::vector<Connection> connections_;
    DWORD nextCookie_ = 1;
};

// IEnumConnectionPoints over the control's connection points.
HRESULT NewConnectionPointEnumerator(std::vector<IConnectionPoint*> points,
                                     IEnumConnectionPoints** out) noexcept;

}  // namespace ambrel::package
