#pragma once
// Tells whether the machine's registry file was changed, as another program reading it sees
// it: a second connection to registry.db whose data version moves whenever a transaction that
// changed the file has been committed. A step that should write nothing can so be held to it.

#include <cstdint>

struct sqlite3;

namespace testing_support {

class TestMachine;

class RegistryCommitWatch {
public:
    explicit RegistryCommitWatch(TestMachine& machine);
    ~RegistryCommitWatch();
    RegistryCommitWatch(const RegistryCommitWatch&) = delete;
    RegistryCommitWatch& operator=(const RegistryCommitWatch&) = delete;

    // Whether a change was committed since the watch began or since the last call.
    bool Changed();

private:
    std::int64_t Version();

    sqlite3* db_ = nullptr;
    std::int64_t version_ = 0;
};

}  // namespace testing_support
