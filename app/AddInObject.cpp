/*
 * Creates add-in objects. It looks up the class's library through two registry values, loads each
 * library once through the descriptor it checked, resolves the four exported functions, and asks
 * the library to create the object with the host services. Loaded libraries sit in one
 * process-wide table, guarded by a mutex and keyed by device and inode, so every object from the
 * same file shares one Entry. Member calls go through Invoke, which passes the texts, reads the
 * answer back from a fixed buffer and turns the answer codes into RaisedError.
 */
#include "app/AddInObject.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "app/AddInHostServices.h"
#include "app/RegistryText.h"
#include "platform/RaisedError.h"
#include "winsys/Descriptor.h"
#include "winsys/FileSystem.h"
#include "winsys/Text.h"

namespace app {

// Entry points of one loaded library. The library table owns each Entry and never removes it, so
// an object's pointer to it stays valid.
struct AddInObject::Entry {
    WdoAddInCreateFn create = nullptr;
    WdoAddInDestroyFn destroy = nullptr;
    WdoAddInInvokeFn invoke = nullptr;
};

namespace {

[[noreturn]] void CannotCreate(const std::string& className, const std::string& reason) {
    throw platform::RaisedError(kErrCannotCreateObject,
                                "Cannot create the add-in object: " + reason, className);
}

// The loaded libraries by file identity; never unloaded, as objects and windows of theirs
// may outlive any one add-in object.
struct LoadedLibraries {
    std::mutex mutex;
    std::map<std::pair<dev_t, ino_t>, std::unique_ptr<AddInObject::Entry>> byFile;
    std::set<int> usedDescriptorNumbers;
};

LoadedLibraries& Libraries() {
    static LoadedLibraries libraries;
    return libraries;
}

}  // namespace

// Works in two steps: the class's CLSID default value, then that id's InprocServer32 default
// value. An empty value at either step counts as not registered. The path found is resolved to a
// host path before it is opened.
std::string AddInObject::LibraryPathOf(const std::string& className) {
    std::string classId;
    if (className.empty() ||
        !ReadRegistryString("\\HKEY_CLASSES_ROOT\\" + className + "\\CLSID", "", &classId) ||
        classId.empty())
        CannotCreate(className, "the class is not registered");
    std::string library;
    if (!ReadRegistryString("\\HKEY_CLASSES_ROOT\\CLSID\\" + classId + "\\InprocServer32", "",
                            &library) ||
        library.empty())
        CannotCreate(className, "no library is registered for the class");
    return winsys::ResolvePath(library).string();
}

namespace {

// Checks the file behind the open descriptor and loads it through that descriptor, so that
// the library loaded is the file checked even if the path is replaced meanwhile.
AddInObject::Entry* LoadLibraryFile(const std::string& className, const std::string& path) {
    // Opening does not wait: a FIFO or a device at the path would otherwise hold the open
    // until someone writes to it. Its type is checked before anything is read.
    // The messages are the programs' text; the path is the host's name.
    const std::string shown = winsys::AnsiFromHostPath(path);
    winsys::Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0)
        CannotCreate(className, "the library '" + shown + "' cannot be opened");
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        CannotCreate(className, "the library '" + shown + "' is no regular file");
    // The owner is compared with the effective user id, not the real one.
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        CannotCreate(className, "the library '" + shown + "' belongs to another user");
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        CannotCreate(className, "the library '" + shown + "' may be written by others");

    LoadedLibraries& libraries = Libraries();
    const std::lock_guard lock(libraries.mutex);
    // Two paths to the same file give the same key, so the file is loaded once. A file found here
    // skips dlopen and returns the kept entry.
    const auto key = std::make_pair(info.st_dev, info.st_ino);
    if (auto found = libraries.byFile.find(key); found != libraries.byFile.end())
        return found->second.get();

    // The loader knows libraries by name: a descriptor number used for an earlier library
    // would find that one again, so each load goes through a number not used before.
    int number = file.Get();
    int duplicate = -1;
    // Example: numbers 5 and 7 were used and open returned 5 again, so the descriptor is
    // duplicated to the lowest free number at or above 8.
    if (libraries.usedDescriptorNumbers.count(number) != 0) {
        duplicate =
            ::fcntl(file.Get(), F_DUPFD_CLOEXEC, *libraries.usedDescriptorNumbers.rbegin() + 1);
        if (duplicate < 0)
            CannotCreate(className, "the library '" + shown + "' cannot be opened");
        number = duplicate;
    }
    const winsys::Descriptor copy(duplicate);
    // The number is recorded before dlopen, so even a failed load retires it.
    libraries.usedDescriptorNumbers.insert(number);
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(number);
    // RTLD_NOW resolves every symbol now, so a missing one fails the load rather than a later
    // call. RTLD_LOCAL keeps the library's symbols out of other libraries' lookups.
    void* handle = ::dlopen(byDescriptor.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        CannotCreate(className, "the library '" + shown + "' cannot be loaded (" +
                                    (why != nullptr ? why : "") + ")");
    }
    auto version = reinterpret_cast<WdoAddInApiVersionFn>(::dlsym(handle, "WdoAddInApiVersion"));
    auto entry = std::make_unique<AddInObject::Entry>();
    entry->create = reinterpret_cast<WdoAddInCreateFn>(::dlsym(handle, "WdoAddInCreate"));
    entry->destroy = reinterpret_cast<WdoAddInDestroyFn>(::dlsym(handle, "WdoAddInDestroy"));
    entry->invoke = reinterpret_cast<WdoAddInInvokeFn>(::dlsym(handle, "WdoAddInInvoke"));
    // A library lacking any of the four exports, or answering another version, is closed before
    // the error, so nothing is recorded for its file.
    if (version == nullptr || entry->create == nullptr || entry->destroy == nullptr ||
        entry->invoke == nullptr || version() != WDO_ADDIN_API_VERSION) {
        ::dlclose(handle);
        CannotCreate(className, "'" + shown + "' is no Wendaro add-in library");
    }
    AddInObject::Entry* kept = entry.get();
    libraries.byFile.emplace(key, std::move(entry));
    return kept;
}

}  // namespace

// Each call makes a new instance, even for a library already loaded.
std::shared_ptr<AddInObject> AddInObject::Create(const std::string& className) {
    const std::string path = LibraryPathOf(className);
    const Entry* library = LoadLibraryFile(className, path);
    void* instance = library->create(className.c_str(), AddInHostServices());
    if (instance == nullptr)
        CannotCreate(className, "the library '" + winsys::AnsiFromHostPath(path) +
                                    "' does not know the class");
    return std::shared_ptr<AddInObject>(new AddInObject(className, library, instance));
}

AddInObject::AddInObject(std::string className, const Entry* library, void* instance)
    : className_(std::move(className)), library_(library), instance_(instance) {}

// Only the instance ends here; its library stays loaded.
AddInObject::~AddInObject() {
    library_->destroy(instance_);
}

std::string AddInObject::Invoke(const std::string& member, int kind,
                                const std::vector<std::string>& args) const {
    std::vector<const char*> texts;
    for (const auto& arg : args)
        texts.push_back(arg.c_str());
    // A 4096-byte buffer: a longer answer comes back cut to 4095 characters.
    std::string result(4096, '\0');
    const int answer = library_->invoke(instance_, member.c_str(), kind, texts.data(),
                                        static_cast<int>(texts.size()), result.data(),
                                        static_cast<int>(result.size()));
    // Trims at the first NUL the add-in wrote; a buffer without any NUL keeps all 4096 bytes.
    result.resize(result.find('\0') == std::string::npos ? result.size() : result.find('\0'));
    if (answer == WDO_ADDIN_NO_MEMBER)
        throw platform::RaisedError(kErrNoSuchMember,
                                    "Object doesn't support this property or method: " + member,
                                    className_);
    // Any code other than OK or NO_MEMBER counts as a failure, and an empty description becomes
    // "<member> failed".
    if (answer != WDO_ADDIN_OK)
        throw platform::RaisedError(kErrAddInCallFailed,
                                    result.empty() ? member + " failed" : result, className_);
    return result;
}

std::string AddInObject::CallMethod(const std::string& member,
                                    const std::vector<std::string>& args) const {
    return Invoke(member, WDO_ADDIN_METHOD, args);
}

std::string AddInObject::GetProperty(const std::string& member) const {
    return Invoke(member, WDO_ADDIN_GET, {});
}

bool AddInObject::GetBoolean(const std::string& member) const {
    const std::string value = GetProperty(member);
    // Only True, true, -1 and 1 read as true; any other text, empty included, is false.
    return value == "True" || value == "true" || value == "-1" || value == "1";
}

}  // namespace app
