/*
 * Statement owns one prepared statement, prepared as persistent for reuse, and finalizes it on
 * destruction; a move hands the statement over and leaves the source empty. A run is Reset, then
 * the Bind calls, then Step until it stops returning SQLITE_ROW, with the columns read only after
 * a Step that returned SQLITE_ROW. A failed prepare leaves the object invalid.
 */
#pragma once
// Small RAII owners for SQLite statements.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace winsys {

class Statement {
public:
    Statement() = default;
    // A length of -1 reads the SQL up to its NUL. On failure stmt_ is set back to null so that
    // valid() reports false.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
            SQLITE_OK) {
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
    Statement& operator=(Statement&& other) noexcept {
        if (this != &other) {
            // The statement this object holds is finalized before the other's is taken, and the
            // self check keeps a self-move from finalizing the statement it would keep.
            sqlite3_finalize(stmt_);
            stmt_ = other.stmt_;
            other.stmt_ = nullptr;
        }
        return *this;
    }

    bool valid() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    // Resets the statement for a new run and binds nothing yet.
    Statement& Reset() {
        sqlite3_reset(stmt_);
        // Clearing sets every parameter to NULL, so a value bound in an earlier run cannot carry
        // over into this one.
        sqlite3_clear_bindings(stmt_);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // Names and data are bytes in the machine's code page, so they are kept as blobs.
    Statement& BindBlob(int index, std::string_view bytes) {
        sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int index, const void* data, std::size_t size) {
        // For size 0 the non-null "" binds an empty blob; a null pointer would bind SQL NULL
        // instead.
        sqlite3_bind_blob(stmt_, index, size ? data : "", static_cast<int>(size), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(stmt_); }

    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Blob(int column) const {
        const void* p = sqlite3_column_blob(stmt_, column);
        int n = sqlite3_column_bytes(stmt_, column);
        // A zero-length blob and a NULL both give a null pointer and so an empty string; IsNull
        // tells the two apart.
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n))
                 : std::string();
    }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace winsys
