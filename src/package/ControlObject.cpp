#include "package/ControlObject.h"
namespace ambrel::package {
HRESULT ControlObject::Create(REFIID, void**) noexcept { return E_NOTIMPL; }
}
