/*
 * Keeps property values in a map by key and logs reads and writes in call order. A Read of an
 * absent key returns the caller's default without storing it, while Set and SetByRef fill entries
 * without touching the logs.
 */
#include "host/headless/MapPropertyBag.h"

namespace ambrel::host {

Variant MapPropertyBag::Read(const std::u16string& name, const Variant& defaultValue) {
    readLog_.push_back(name);
    readDefaults_.push_back(defaultValue);
    auto it = entries_.find(name);
    return it == entries_.end() ? defaultValue : it->second.value;
}

void MapPropertyBag::Write(const std::u16string& name, const Variant& value,
                           const Variant& defaultValue) {
    // Logged before the failure check, so a failing write appears in the log too. The reset makes
    // the failure happen once, and the old entry survives.
    writeLog_.push_back(name);
    if (failWrite_ && *failWrite_ == name) {
        failWrite_.reset();
        throw RuntimeError(ErrorNumber::OutOfMemory, "Out of memory");
    }
    entries_[name] = Entry{value, defaultValue};
}

void MapPropertyBag::Set(const std::u16string& name, Variant value) {
    entries_[name] = Entry{std::move(value), Variant()};
}

void MapPropertyBag::SetByRef(const std::u16string& name, Variant target) {
    // Appending to a deque leaves its elements in place, so references handed out earlier stay
    // valid.
    refTargets_.push_back(std::move(target));
    Set(name, Variant::RefTo(&refTargets_.back()));
}

std::optional<Variant> MapPropertyBag::Get(const std::u16string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    return it->second.value;
}

}  // namespace ambrel::host
