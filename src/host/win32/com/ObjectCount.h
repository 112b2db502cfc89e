// The run time's COM objects that clients may hold after the control is gone (the
// accessibility objects): each tells the hook when it is made and when its last
// reference goes, so that a module that can be unloaded counts them among its live
// objects. Set once, before the first control; nullptr for none.
#pragma once

namespace ambrel::win32 {

using ObjectCounter = void (*)() noexcept;
void SetObjectCounter(ObjectCounter created, ObjectCounter destroyed) noexcept;

// Called by those objects: from their constructor, and from their destructor.
void CountObjectMade() noexcept;
void CountObjectGone() noexcept;

}  // namespace ambrel::win32
