#pragma once
// One add-in object: created by its class name from the shared library that the machine
// registers for that class, its members called by name.
//
// The class leads to the library as a component's does: \HKEY_CLASSES_ROOT\<class>\CLSID
// holds the class id, \HKEY_CLASSES_ROOT\CLSID\<id>\InprocServer32 the library's path (a
// path of the machine or a host path). A library is code run inside the program, so it is
// loaded only from a regular file that is owned by the user or by root and that neither its
// group nor others may write. Libraries stay loaded until the program ends.
//
// Every failure raises RaisedError: kErrCannotCreateObject when the object cannot be made
// (class not registered, library missing, refused or not an add-in, class unknown to it),
// kErrNoSuchMember when the object lacks the member, kErrAddInCallFailed when the member
// reported an error (its description is the add-in's own text).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/AddInInterface.h"

namespace app {

constexpr std::int32_t kErrCannotCreateObject = 429;
constexpr std::int32_t kErrNoSuchMember = 438;
constexpr std::int32_t kErrAddInCallFailed = 440;

class AddInObject {
public:
    static std::shared_ptr<AddInObject> Create(const std::string& className);
    ~AddInObject();
    AddInObject(const AddInObject&) = delete;
    AddInObject& operator=(const AddInObject&) = delete;

    const std::string& ClassName() const { return className_; }

    // Calls a method; returns what it returned (usually nothing).
    std::string CallMethod(const std::string& member,
                           const std::vector<std::string>& args = {}) const;
    // Reads a property.
    std::string GetProperty(const std::string& member) const;
    // Reads a Boolean property; an empty (null) result counts as False.
    bool GetBoolean(const std::string& member) const;

    // The library's host path that the class leads to (for messages and tests).
    static std::string LibraryPathOf(const std::string& className);

    // A loaded library's entry points (defined by the loader).
    struct Entry;

private:
    AddInObject(std::string className, const Entry* library, void* instance);
    std::string Invoke(const std::string& member, int kind,
                       const std::vector<std::string>& args) const;

    std::string className_;
    const Entry* library_;
    void* instance_;
};

}  // namespace app
