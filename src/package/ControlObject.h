#pragma once
#include <windows.h>
#include <ole2.h>

namespace ambrel::package {
class ControlObject {
public:
    static HRESULT Create(REFIID riid, void** out) noexcept;
};
}  // namespace ambrel::package
