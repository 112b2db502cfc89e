// The COM boundary's one conversion place: a member body runs inside Guarded, which
// turns whatever it throws into an HRESULT with rich error info (source "Ambrel" and a
// description). No exception ever leaves a COM entry.
#pragma once
#include <windows.h>
#include <ole2.h>

#include <new>
#include <string>

#include "host/Errors.h"

namespace ambrel::package {

// Sets the thread's error info for interface iid and returns hr.
HRESULT SetComError(REFIID iid, HRESULT hr, const std::string& description) noexcept;

template <typename Body>
HRESULT Guarded(REFIID iid, Body&& body) noexcept {
    try {
        body();
        return S_OK;
    } catch (const host::RuntimeError& e) {
        return SetComError(iid, static_cast<HRESULT>(e.HResult()), e.what());
    } catch (const std::bad_alloc&) {
        return SetComError(iid, E_OUTOFMEMORY, "Out of memory");
    } catch (...) {
        return SetComError(iid, E_UNEXPECTED, "Unexpected failure inside the control");
    }
}

}  // namespace ambrel::package
