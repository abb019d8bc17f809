#pragma once
// An installed add-in as the document and the main window call it: the object created from
// its class, under the add-in's name. Every member is called by name on the object, so a
// member it lacks raises the object's error (kErrNoSuchMember) to the caller.

#include <memory>
#include <string>

#include "app/AddInObject.h"
#include "app/IAddIn.h"

namespace app {

class AddIn : public IAddIn {
public:
    AddIn(std::string name, std::shared_ptr<AddInObject> object)
        : name_(std::move(name)), object_(std::move(object)) {}

    std::string Name() const override { return name_; }
    const std::string& ClassName() const { return object_->ClassName(); }
    void Initialize(const std::string& options) override {
        object_->CallMethod("Initialize", {options});
    }
    void ApplySettings() override { object_->CallMethod("ApplySettings"); }
    bool Restart() const override { return object_->GetBoolean("Restart"); }
    void LoadSettings(const std::string& file) override {
        object_->CallMethod("LoadSettings", {file});
    }
    void SaveSettings(const std::string& file) override {
        object_->CallMethod("SaveSettings", {file});
    }

    // The add-in's own window, for the profile shown (empty: the running system).
    void Show(const std::string& profile) { object_->CallMethod("Show", {profile}); }
    // Whether the add-in changed the profile in its window.
    bool Changed() const { return object_->GetBoolean("Changed"); }

private:
    std::string name_;
    std::shared_ptr<AddInObject> object_;
};

}  // namespace app
