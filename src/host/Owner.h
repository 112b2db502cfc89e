// The owner of a control and its run time, as the run time sees it: whoever holds them
// and may be let go by the container at any moment (the COM object, counted by its
// references). The run time holds the owner for as long as it is inside one of the
// control's handlers, so a container that lets go from inside a call the control made
// on it (a StringSelected handler closing its form, a notification sink, the About
// dialog's modal loop) frees the control only once that handler has finished.
#pragma once

namespace ambrel::host {

class Owner {
public:
    virtual void Hold() noexcept = 0;
    // May destroy the owner, the run time and the control: the caller touches none of
    // them afterwards.
    virtual void LetGo() noexcept = 0;

protected:
    ~Owner() = default;
};

// One hold for one scope; nullptr holds nothing. Declared first in a scope, so that it
// is let go after everything else of the scope.
class OwnerHold {
public:
    explicit OwnerHold(Owner* owner) noexcept : owner_(owner) {
        if (owner_) owner_->Hold();
    }
    ~OwnerHold() {
        if (owner_) owner_->LetGo();
    }
    OwnerHold(const OwnerHold&) = delete;
    OwnerHold& operator=(const OwnerHold&) = delete;

private:
    Owner* owner_;
};

}  // namespace ambrel::host
