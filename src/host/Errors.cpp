#include "host/Errors.h"

namespace ambrel::host {

void RaiseOverflow() { throw RuntimeError(ErrorNumber::Overflow, "Overflow"); }
void RaiseSubscriptOutOfRange() {
    throw RuntimeError(ErrorNumber::SubscriptOutOfRange, "Subscript out of range");
}
void RaiseTypeMismatch() { throw RuntimeError(ErrorNumber::TypeMismatch, "Type mismatch"); }
void RaiseInvalidProcedureCall() {
    throw RuntimeError(ErrorNumber::InvalidProcedureCall, "Invalid procedure call or argument");
}
void RaiseObjectNotSet() {
    throw RuntimeError(ErrorNumber::ObjectNotSet, "Object variable or With block variable not set");
}
void RaiseInvalidPropertyValue() {
    throw RuntimeError(ErrorNumber::InvalidPropertyValue, "Invalid property value");
}

namespace {
// Made before any heap runs full: a copy of it takes no new block (its text is shared),
// so raising it needs no memory of the heap it reports on.
const RuntimeError kOutOfMemory(ErrorNumber::OutOfMemory, "Out of memory", 0x8007000Eu);
}  // namespace

void RaiseOutOfMemory() { throw kOutOfMemory; }
const RuntimeError& OutOfMemoryError() noexcept { return kOutOfMemory; }

}  // namespace ambrel::host
