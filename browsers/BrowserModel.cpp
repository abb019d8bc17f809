/*
 * Holds the state that every browser class shares (version, version string and change mark), turns
 * exceptions into BrowserFailure records, and reads and writes profile sections key by key.
 * ProfileSection gathers its failures in result_ without logging them; LoggedResult logs them on
 * request, while AddLoggedFailure logs each one at once. Every read goes through Read, which drops
 * missing keys and the ignore marker before resolving the value. Transfer picks the read or the
 * write path from the direction fixed at construction.
 */
#include "browsers/BrowserModel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/ProfileValues.h"
#include "platform/RaisedError.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"
#include "winsys/WinTypes.h"

namespace browsers {

namespace {

// A stored value equal to this makes Read give nothing, so the member keeps its value.
constexpr const char* kIgnore = "{IGNORE}";
// The runtime's "Invalid procedure call or argument".
constexpr std::int32_t kErrInvalidCall = 5;

}  // namespace

BrowserModel::BrowserModel(float version, std::string versionString)
    : msngVersion(version), mstrVersionString(std::move(versionString)) {}

bool BrowserModel::IsInstalled() const {
    return !mstrVersionString.empty();
}

bool BrowserModel::IsModified() const {
    return mblnIsModified;
}

void BrowserModel::IsModified(bool value) {
    mblnIsModified = value;
}

float BrowserModel::Version() const {
    return msngVersion;
}

std::string BrowserModel::VersionString() const {
    return mstrVersionString;
}

void BrowserModel::ResetFlags() {
    mblnIsModified = false;
}

namespace {

struct NoValues {};

}  // namespace

// Keeps only the change mark. In RestoreValues, a state kept with some other Values type fails the
// cast and restores nothing.
std::unique_ptr<platform::PartState> BrowserModel::KeepState() const {
    return KeepValues(NoValues{});
}

void BrowserModel::RestoreState(const platform::PartState& state) {
    NoValues none;
    RestoreValues(state, none);
}

void LogFailure(const BrowserFailure& failure) {
    platform::modLogging::LogError(failure.source, failure.number, failure.description);
}

void AddLoggedFailure(BrowserResult& result, BrowserFailure failure) {
    LogFailure(failure);
    result.failures.push_back(std::move(failure));
}

std::string DescriptionOf(const std::exception& error) {
    if (const auto* raised = dynamic_cast<const platform::RaisedError*>(&error)) {
        return raised->Description();
    }
    return error.what();
}

BrowserFailure FailureOf(const std::exception& error, std::string step, std::string source) {
    const auto* raised = dynamic_cast<const platform::RaisedError*>(&error);
    BrowserFailure failure;
    failure.step = std::move(step);
    // Exceptions other than RaisedError carry number 0.
    failure.number = raised != nullptr ? raised->Number() : 0;
    failure.description = DescriptionOf(error);
    failure.source = std::move(source);
    return failure;
}

ProfileSection::ProfileSection(std::string file, std::string section, std::string source,
                               Direction direction)
    : file_(std::move(file)),
      section_(std::move(section)),
      source_(std::move(source)),
      direction_(direction),
      keys_(file_, section_) {}

std::optional<std::string> ProfileSection::Read(const char* key) const {
    // Holds is checked first, which tells a missing key apart from a key that is present but
    // empty.
    if (!keys_.Holds(key)) {
        return std::nullopt;
    }
    std::string raw = platform::profile::ReadValue(file_, section_, key);
    if (raw == kIgnore) {
        return std::nullopt;
    }
    try {
        // Only a RaisedError from the resolution is caught; any other exception reaches the
        // caller.
        return platform::modUtilities::ResolveOSFunction(std::move(raw));
    } catch (const platform::RaisedError& error) {
        // A damaged system condition spoils this key only.
        Fail(key, error.Number(),
             "The value of [" + section_ + "] " + key + " in the profile file " + file_ +
                 " cannot be resolved: " + error.Description());
        return std::nullopt;
    }
}

bool ProfileSection::ReadText(const char* key, std::string& member) const {
    auto value = Read(key);
    if (!value) {
        return false;
    }
    member = std::move(*value);
    return true;
}

void ProfileSection::Refuse(const char* key, std::int32_t number, const std::string& why) const {
    // Example: when saving key HTTP of section Proxy in a.ini, the message reads "The value of
    // [Proxy] HTTP cannot be saved in the profile file a.ini: why."
    Fail(key, number,
         "The value of [" + section_ + "] " + key +
             (Saving() ? " cannot be saved in the profile file " + file_
                       : " in the profile file " + file_ + " cannot be taken") +
             ": " + why + ".");
}

bool ProfileSection::ReadFlag(const char* key, bool& member) const {
    const auto value = Read(key);
    if (!value) {
        return false;
    }
    // Any value other than exactly "1" (for example "0", "true" or "") sets the flag to false.
    member = (*value == "1");
    return true;
}

void ProfileSection::WriteText(const char* key, const std::string& value) {
    // Read evaluates it for the running system.
    if (!platform::modUtilities::ResolvesOnEverySystem(value)) {
        Fail(key, kErrInvalidCall, platform::modUtilities::UnresolvableValueText(section_, key));
        return;
    }
    if (platform::profile::WriteValue(file_, section_.c_str(), key, value.c_str())) {
        return;
    }
    // The failure number is the system error left by the failed write.
    Fail(key, static_cast<std::int32_t>(winsys::GetLastError()),
         "Cannot write [" + section_ + "] " + key + " to the profile file " + file_ + ".");
}

void ProfileSection::Fail(const char* key, std::int32_t number, std::string description) const {
    BrowserFailure failure;
    failure.step = "[" + section_ + "] " + key;
    failure.number = number;
    failure.description = std::move(description);
    failure.source = source_;
    // Fail is const because result_ is mutable; it records the failure without logging it.
    result_.failures.push_back(std::move(failure));
}

BrowserResult ProfileSection::LoggedResult() const {
    for (const BrowserFailure& failure : result_.failures) {
        LogFailure(failure);
    }
    // Logs every failure again on each call and returns a copy of the result.
    return result_;
}

void ProfileSection::WriteFlag(const char* key, bool value) {
    WriteText(key, value ? "1" : "0");
}

bool ProfileSection::Transfer(const char* key, std::string& member) {
    if (direction_ == Direction::Load) {
        return ReadText(key, member);
    }
    // When saving, the member is written and the call returns false, since nothing was loaded.
    WriteText(key, member);
    return false;
}

bool ProfileSection::Transfer(const char* key, bool& member) {
    if (direction_ == Direction::Load) {
        return ReadFlag(key, member);
    }
    WriteFlag(key, member);
    return false;
}

}  // namespace browsers
