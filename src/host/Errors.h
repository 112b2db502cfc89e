// Run-time errors of the control run time. The core throws RuntimeError and leaves it
// to the boundary: an error ends the member or handler it happens in, and whatever was
// changed before it stays changed. Where it must stop (a COM entry, a run time's event
// dispatch), host::CaughtError says which error it is (host/Caught.h).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ambrel::host {

// Run-time error numbers, as hosts of this kind of control know them.
enum class ErrorNumber : int32_t {
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    ObjectNotSet = 91,
    InvalidPropertyValue = 380,
    UnsupportedAutomationType = 458,
    InvalidPicture = 481,
};

class RuntimeError : public std::runtime_error {
public:
    // hresult 0 means "derive it from the number" (FACILITY_CONTROL, code = number);
    // a conversion that produced its own automation HRESULT (DISP_E_OVERFLOW,
    // DISP_E_TYPEMISMATCH, CTL_E_INVALIDPROPERTYVALUE...) keeps it here.
    RuntimeError(ErrorNumber number, std::string description, uint32_t hresult = 0)
        : std::runtime_error(std::move(description)), number_(number), hresult_(hresult) {}

    ErrorNumber Number() const noexcept { return number_; }
    uint32_t HResult() const noexcept {
        return hresult_ ? hresult_ : 0x800A0000u | static_cast<uint32_t>(number_);
    }

private:
    ErrorNumber number_;
    uint32_t hresult_;
};

[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseSubscriptOutOfRange();
[[noreturn]] void RaiseTypeMismatch();
[[noreturn]] void RaiseInvalidProcedureCall();
[[noreturn]] void RaiseObjectNotSet();
[[noreturn]] void RaiseInvalidPropertyValue();
// Out of memory, 7; through the dispatch E_OUTOFMEMORY, the system's own code for it.
// The members that take memory for the history (a push, the queue, a wrap, a drawing
// pass) raise it where the heap refuses a block (std::bad_alloc).
[[noreturn]] void RaiseOutOfMemory();
// The error RaiseOutOfMemory throws; copying it takes no memory.
const RuntimeError& OutOfMemoryError() noexcept;

}  // namespace ambrel::host
