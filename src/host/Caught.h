// Which run-time error an exception stands for, where it must stop: a COM entry, a
// window procedure, an event dispatch. The Windows side turns the result into an HRESULT
// (and rich error info); the headless run time keeps it as the record of the failure.
#pragma once
#include "host/Errors.h"

namespace ambrel::host {

// The exception in flight as a run-time error. Call only inside a catch block.
//   a RuntimeError      itself
//   std::bad_alloc      Out of memory (7), E_OUTOFMEMORY
//   another exception   Invalid procedure call (5) with its text, E_UNEXPECTED
//   anything else       Invalid procedure call (5), E_UNEXPECTED
// A failure of the control's own code that no rule names is "unexpected" to the caller
// (E_UNEXPECTED), while a host's error handler still sees a run-time error number.
RuntimeError CaughtError() noexcept;

}  // namespace ambrel::host
