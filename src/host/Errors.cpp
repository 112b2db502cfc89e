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

}  // namespace ambrel::host
