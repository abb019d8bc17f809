#include "tests/common/RegistryCommitWatch.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/common/TestMachine.h"
#include "winsys/Machine.h"

namespace testing_support {

RegistryCommitWatch::RegistryCommitWatch(TestMachine& machine) {
    const auto file = machine.Get().Folder() / "registry.db";
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
        return;
    }
    version_ = Version();
}

RegistryCommitWatch::~RegistryCommitWatch() {
    sqlite3_close(db_);
}

bool RegistryCommitWatch::Changed() {
    const std::int64_t now = Version();
    const bool changed = now != version_;
    version_ = now;
    return changed;
}

std::int64_t RegistryCommitWatch::Version() {
    sqlite3_stmt* statement = nullptr;
    // -1 marks a failed read, so a failed reading also counts as a change against a good one.
    std::int64_t version = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    else
        ADD_FAILURE() << "cannot read the registry's data version: " << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return version;
}

}  // namespace testing_support
