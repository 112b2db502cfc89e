#include "host/Caught.h"

#include <exception>
#include <new>

namespace ambrel::host {

namespace {
constexpr uint32_t kUnexpected = 0x8000FFFFu;  // E_UNEXPECTED
}  // namespace

RuntimeError CaughtError() noexcept {
    try {
        try {
            throw;
        } catch (const RuntimeError& e) {
            return e;
        } catch (const std::exception& e) {
            if (dynamic_cast<const std::bad_alloc*>(&e)) return OutOfMemoryError();
            return RuntimeError(ErrorNumber::InvalidProcedureCall, e.what(), kUnexpected);
        } catch (...) {
            return RuntimeError(ErrorNumber::InvalidProcedureCall,
                                "Unexpected failure inside the control", kUnexpected);
        }
    } catch (...) {
        return OutOfMemoryError();  // the text could not be copied
    }
}

}  // namespace ambrel::host
