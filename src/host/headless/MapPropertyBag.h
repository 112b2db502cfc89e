// The headless property bag: a map from key to the exact variant it was given (type
// included), with the calls recorded so tests can check order and defaults. It keeps
// every written value, also one equal to its default.
#pragma once
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/PropertyBag.h"

namespace ambrel::host {

class MapPropertyBag : public PropertyBag {
public:
    struct Entry {
        Variant value;
        Variant defaultValue;  // as the last write passed it; Empty for a Set value
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    using Entries = std::map<std::u16string, Entry>;

    Variant Read(const std::u16string& name, const Variant& defaultValue) override;
    void Write(const std::u16string& name, const Variant& value,
               const Variant& defaultValue) override;

    // Stores a value as a container would have stored it (any type, hostile ones too).
    void Set(const std::u16string& name, Variant value);
    // Stores a by-reference variant; the bag owns the variant it refers to.
    void SetByRef(const std::u16string& name, Variant target);
    // The next Write of this key fails with error 7 before storing anything.
    void FailWriteOf(const std::u16string& name) { failWrite_ = name; }

    std::optional<Variant> Get(const std::u16string& name) const;
    const Entries& Items() const noexcept { return entries_; }
    const std::vector<std::u16string>& ReadLog() const noexcept { return readLog_; }
    const std::vector<std::u16string>& WriteLog() const noexcept { return writeLog_; }
    // Defaults passed to Read, in call order (parallel to ReadLog).
    const std::vector<Variant>& ReadDefaults() const noexcept { return readDefaults_; }

private:
    Entries entries_;
    std::deque<Variant> refTargets_;  // stable addresses for SetByRef
    std::optional<std::u16string> failWrite_;
    std::vector<std::u16string> readLog_;
    std::vector<Variant> readDefaults_;
    std::vector<std::u16string> writeLog_;
};

}  // namespace ambrel::host
