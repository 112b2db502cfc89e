// The exception in flight as an HRESULT, for every COM entry of the package and the run
// time: which error it is comes from host::CaughtError; this adds the COM side (the
// HRESULT, and the thread's rich error info where the entry reports one). No exception
// ever leaves a COM entry.
#pragma once
#include <windows.h>
#include <ole2.h>

#include "host/Caught.h"

namespace ambrel::win32 {

// Sets the thread's error info for interface iid (source "Ambrel") and returns hr.
HRESULT SetComError(REFIID iid, HRESULT hr, const char* description) noexcept;

// Inside a catch block: the HRESULT of the exception in flight, without error info.
HRESULT CaughtHResult() noexcept;
// Inside a catch block: the same, with the thread's error info set for interface iid.
HRESULT CaughtHResult(REFIID iid) noexcept;

// Runs body; S_OK, or what it threw as CaughtHResult(iid).
template <typename Body>
HRESULT Guarded(REFIID iid, Body&& body) noexcept {
    try {
        body();
        return S_OK;
    } catch (...) {
        return CaughtHResult(iid);
    }
}

}  // namespace ambrel::win32
