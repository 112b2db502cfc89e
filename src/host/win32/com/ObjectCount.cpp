/*
 * Forwards object creation and destruction to two plain, unlocked global pointers, so they must be
 * set before other threads make objects; null skips the call.
 */
#include "host/win32/com/ObjectCount.h"

namespace ambrel::win32 {

namespace {
ObjectCounter gCreated = nullptr;
ObjectCounter gDestroyed = nullptr;
}  // namespace

void SetObjectCounter(ObjectCounter created, ObjectCounter destroyed) noexcept {
    gCreated = created;
    gDestroyed = destroyed;
}

void CountObjectMade() noexcept {
    if (gCreated) gCreated();
}

void CountObjectGone() noexcept {
    if (gDestroyed) gDestroyed();
}

}  // namespace ambrel::win32
