// The verbs the control lists for a container (IOleObject::EnumVerbs): an enumerator of
// its own, so nothing about verbs is written to the registry.
#pragma once
#include <windows.h>
#include <ole2.h>

namespace ambrel::package {

// A new enumerator over the control's verbs, at its start.
HRESULT NewVerbEnumerator(IEnumOLEVERB** out) noexcept;

}  // namespace ambrel::package
