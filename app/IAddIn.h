#pragma once
// An add-in as the profile document and the main window call it. Add-ins are components
// that another team writes; the loader wraps each one in an object of this interface.
//
// Failures: an operation that does not work raises platform::RaisedError (number,
// description, source). The document treats a raised error of LoadSettings as a profile it
// cannot load and one of ApplySettings as an apply that stopped there.
//
// AddInCollection keeps the add-ins in the order they were loaded, each under its name
// (compared without regard to case); every caller visits them in that order.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace app {

class IAddIn {
public:
    virtual ~IAddIn() = default;

    // The add-in's name, the key of the collection.
    virtual std::string Name() const = 0;

    // Applying a profile: Initialize("IgnoreMapErrors"), then ApplySettings, then Restart.
    virtual void Initialize(const std::string& options) = 0;
    virtual void ApplySettings() = 0;
    // Whether the add-in asks for a restart of the computer.
    virtual bool Restart() const = 0;

    // The add-in's entries of the profile file `file` (a path of the machine).
    virtual void LoadSettings(const std::string& file) = 0;
    virtual void SaveSettings(const std::string& file) = 0;
};

class AddInCollection {
public:
    using Entry = std::shared_ptr<IAddIn>;

    // Appends `addIn` under its name; false (and nothing added) when the name is taken.
    bool Add(Entry addIn);
    // The add-in of that name, or null.
    Entry Item(const std::string& name) const;
    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }

    std::vector<Entry>::const_iterator begin() const { return items_.begin(); }
    std::vector<Entry>::const_iterator end() const { return items_.end(); }

private:
    std::vector<Entry> items_;
};

}  // namespace app
