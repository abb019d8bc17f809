/*
 * Implements a Windows-style registry API (open, create, close and delete keys; query, set, delete
 * and enumerate values; key info and paths) on one SQLite database per machine. Keys form a tree
 * in `keys` and values sit in `vals`. Each row keeps the name as written and a folded form from
 * UpperAnsi, and every lookup matches on the folded form. Predefined HKEYs resolve to root rows
 * through RootId, and other handles go through the handle table that NewHandle fills. Reads run
 * inside a ReadSnapshot or a read scope's shared transaction. Writes first end any scope read, and
 * may run inside a caller's RegistryTransaction, where BeginWrite nests a savepoint.
 */
#include "winsys/Registry.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "winsys/Machine.h"
#include "winsys/RegularFile.h"
#include "winsys/Sqlite.h"
#include "winsys/Text.h"

namespace winsys {

namespace {

// Walk refuses to create a level longer than this many bytes; the check runs only on the creating
// path, so a longer stored name can still be found.
constexpr std::size_t kMaxKeyNameLength = 255;
// Total wait budget for OnBusy, installed by the constructor before the first read of the
// database.
constexpr int kBusyTimeoutMs = 15000;
// SetValueEx answers ERROR_INVALID_PARAMETER for a value name longer than this many bytes.
constexpr std::size_t kMaxValueNameLength = 16383;
// A requested sam holding any of these bits counts as a write request, which a restricted standard
// user is refused under HKEY_LOCAL_MACHINE.
constexpr REGSAM kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE_ACCESS | WRITE_DAC | WRITE_OWNER;

// UNIQUE(parent, folded) makes names that differ only in case the same key or value, while `name`
// keeps the case as written. NULLs are distinct in an SQLite UNIQUE index, so root rows are kept
// single by the constructor looking before it inserts. The cascades only act because the
// constructor turns foreign_keys on.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    name BLOB NOT NULL,
    folded BLOB NOT NULL,
    UNIQUE(parent, folded));
CREATE TABLE IF NOT EXISTS vals(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name BLOB NOT NULL,
    folded BLOB NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, folded));
)";

// A null name and an empty name are treated alike by every caller.
std::string Name(const char* text) {
    return text ? std::string(text) : std::string();
}

// "A\B\C" into its levels. One trailing "\" is allowed; a leading one or an empty level
// is a bad path.
LONG SplitPath(const std::string& path, std::vector<std::string>* parts) {
    // An empty path yields no levels, so Walk returns its starting key itself.
    parts->clear();
    if (path.empty()) {
        return ERROR_SUCCESS;
    }
    if (path[0] == '\\') {
        return ERROR_BAD_PATHNAME;
    }
    // Example: "A\B\" loses its last backslash and splits into A and B, while "A\\B" yields an
    // empty level and is refused.
    std::string body = path;
    if (body.back() == '\\') {
        body.pop_back();
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t bs = body.find('\\', start);
        std::string part =
            body.substr(start, bs == std::string::npos ? std::string::npos : bs - start);
        if (part.empty()) {
            return ERROR_BAD_PATHNAME;
        }
        parts->push_back(part);
        if (bs == std::string::npos) {
            break;
        }
        start = bs + 1;
    }
    return ERROR_SUCCESS;
}

// Hands value data out as the query and enumeration calls do: the size alone without a
// buffer, ERROR_MORE_DATA and the needed size for a buffer that is too small.
LONG CopyData(const std::string& bytes, BYTE* data, DWORD* cbData) {
    // The precondition is that cbData is non-null whenever data is non-null; every caller checks
    // this before it calls.
    auto size = static_cast<DWORD>(bytes.size());
    if (data == nullptr) {
        if (cbData) {
            *cbData = size;
        }
        return ERROR_SUCCESS;
    }
    // Example: 10 stored bytes and *cbData of 4 set *cbData to 10 and copy nothing.
    if (*cbData < size) {
        *cbData = size;
        return ERROR_MORE_DATA;
    }
    if (size) {
        std::memcpy(data, bytes.data(), size);
    }
    *cbData = size;
    return ERROR_SUCCESS;
}

// Hands an enumerated name out: ERROR_MORE_DATA when it does not fit with its NUL.
LONG CopyName(const std::string& found, char* name, DWORD* cchName) {
    // *cchName counts the terminating NUL on input and excludes it on success. On failure it is
    // left unchanged, so "Run" needs 4 and a buffer of 3 gets ERROR_MORE_DATA.
    if (found.size() + 1 > *cchName) {
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, found.c_str(), found.size() + 1);
    *cchName = static_cast<DWORD>(found.size());
    return ERROR_SUCCESS;
}

// SQLite opens registry.db and the files beside it (-journal, -wal, -shm) itself, a journal it
// finds for reading alone: a FIFO in that place would hold the open until some writer came,
// and a device would pass for a file. Its opens refuse them as the programs' own opens do.
// It opens /dev/null itself to keep the descriptors 0 to 2 taken, which stays allowed.
int OpenForSqlite(const char* path, int flags, int mode) {
    // /dev/null goes through the plain open, so SQLite can still fill the low descriptors with it.
    if (std::strcmp(path, "/dev/null") == 0) {
        return ::open(path, flags, static_cast<mode_t>(mode));
    }
    return OpenFileOrFolderWithoutWaiting(path, flags, static_cast<mode_t>(mode));
}

// Replaces the default VFS's "open" system call once per process. It does so only where the VFS is
// version 3 or later and offers xSetSystemCall; otherwise SQLite's own open stays. The constructor
// runs this before sqlite3_open_v2, so the database and the files beside it are opened through
// OpenForSqlite.
void UseOpensThatNeverWait() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (vfs != nullptr && vfs->iVersion >= 3 && vfs->xSetSystemCall != nullptr) {
            (void)vfs->xSetSystemCall(vfs, "open",
                                      reinterpret_cast<sqlite3_syscall_ptr>(&OpenForSqlite));
        }
    });
}

}  // namespace

// Turns an SQLite result and errno into a message for the user. The low byte of an extended code
// is its primary code, so SQLITE_IOERR_SHMSIZE is handled as SQLITE_IOERR. Example: that code with
// ENOSPC yields the message about a full file system.
std::string RegistryOpenFailure(int code, int systemError, const std::string& detail) {
    const std::string notWritable =
        "registry.db cannot be read (" + detail + "): the machine's folder must be writable";
    const std::string full =
        "registry.db cannot be opened: the file system that holds it is full (" + detail +
        "); free some space there, then try again";
    const std::string notAFile =
        "registry.db or a file beside it (registry.db-journal, registry.db-wal, registry.db-shm) "
        "is no regular file (" +
        detail + "); put the file back or remove what took its place, then try again";
    switch (code & 0xFF) {
        case SQLITE_CANTOPEN:
            // These errno values mean something other than a regular file stands at one of the
            // paths SQLite opens.
            if (systemError == ENXIO || systemError == EISDIR || systemError == ELOOP) {
                return notAFile;
            }
            return notWritable;
        // Even reading a WAL database writes its -wal and -shm files beside it: a folder that
        // cannot be written is no damage.
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return notWritable;
        case SQLITE_FULL:
            return full;
        // A -shm file that cannot grow is reported as an I/O error: errno tells a full file
        // system (or a used-up quota) and a folder that cannot be written from a failing disk.
        case SQLITE_IOERR:
            switch (systemError) {
                case ENOSPC:
                case EDQUOT:
                    return full;
                case EACCES:
                case EPERM:
                case EROFS:
                    return notWritable;
                default:
                    return "registry.db cannot be read or written (" + detail +
                           "); check the disk and the file system that hold the machine's "
                           "folder, then try again";
            }
        case SQLITE_NOMEM:
            return "there is not enough memory to open registry.db (" + detail + ")";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds registry.db (" + detail + "); try again when it is done";
        default:
            return "registry.db is damaged (" + detail + ")";
    }
}

// Prepared once per connection. Each use resets, binds, steps and resets again, because a
// statement left mid-step keeps its read open. enumKey orders children by folded name and
// enumValue by row id, so an index maps to an OFFSET that stays stable only while nothing changes.
// `begin` is BEGIN IMMEDIATE, which takes the write lock at once, while beginRead defers locking
// until the first read.
struct Registry::Statements {
    Statement findChild;
    Statement findRoot;
    Statement insertKey;
    Statement insertRoot;
    Statement keyExists;
    Statement parentOf;
    Statement queryValue;
    Statement setValue;
    Statement deleteValue;
    Statement deleteKey;
    Statement countChildren;
    Statement enumKey;
    Statement enumValue;
    Statement keyInfo;
    Statement valueInfo;
    Statement keyName;
    Statement begin;
    Statement beginRead;
    Statement commit;
    Statement rollback;

    explicit Statements(sqlite3* db)
        : findChild(db, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2"),
          findRoot(db, "SELECT id FROM keys WHERE parent IS NULL AND folded = ?1"),
          insertKey(db, "INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)"),
          insertRoot(db, "INSERT INTO keys(parent, name, folded) VALUES(NULL, ?1, ?2)"),
          keyExists(db, "SELECT 1 FROM keys WHERE id = ?1"),
          parentOf(db, "SELECT parent FROM keys WHERE id = ?1"),
          queryValue(db, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2"),
          setValue(db,
                   "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
                   "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, "
                   "data = excluded.data"),
          deleteValue(db, "DELETE FROM vals WHERE key = ?1 AND folded = ?2"),
          deleteKey(db, "DELETE FROM keys WHERE id = ?1"),
          countChildren(db, "SELECT count(*) FROM keys WHERE parent = ?1"),
          enumKey(db, "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2"),
          enumValue(db,
                    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 "
                    "OFFSET ?2"),
          keyInfo(db,
                  "SELECT count(*), coalesce(max(length(name)), 0) FROM keys WHERE parent = ?1"),
          valueInfo(db,
                    "SELECT count(*), coalesce(max(length(name)), 0), "
                    "coalesce(max(length(data)), 0) FROM vals WHERE key = ?1"),
          keyName(db, "SELECT parent, name FROM keys WHERE id = ?1"),
          begin(db, "BEGIN IMMEDIATE"),
          beginRead(db, "BEGIN"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK") {}
};

Registry::Registry(Machine& machine, const std::filesystem::path& dbFile, bool create)
    : machine_(machine) {
    UseOpensThatNeverWait();
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(dbFile.c_str(), &db_, flags, nullptr);
    // Statements must be finalized before sqlite3_close can release the connection, hence stmts_
    // is reset first. db_ is then nulled so the destructor never sees it.
    auto fail = [&](const std::string& what) {
        std::string message = "The registry of the machine in " + machine.Folder().string() +
                              " cannot be used: " + what;
        stmts_.reset();
        sqlite3_close(db_);
        db_ = nullptr;
        throw MachineError(message);
    };
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a connection even when it fails, and that connection holds
        // the error text.
        fail(db_ ? sqlite3_errmsg(db_) : "cannot open registry.db");
    }
    SetBusyTimeout(kBusyTimeoutMs);
    // Reading the schema is what tells a damaged file from a registry. A file without the
    // registry's tables (an empty one, another program's database) is no registry either:
    // taking it for a blank one would show an empty machine and write into a foreign file.
    std::string damage;
    int code = SQLITE_OK;
    int systemError = 0;
    {
        Statement tables(db_,
                         "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                         "name IN ('keys', 'vals')");
        // Example: a file with only `keys` counts 1, which is "no registry" unless create is set.
        // With create, a new file counts 0 and the IF NOT EXISTS schema later adds whatever is
        // missing.
        if (!tables.valid() || tables.Step() != SQLITE_ROW) {
            damage = sqlite3_errmsg(db_);
            code = sqlite3_extended_errcode(db_);
            systemError = sqlite3_system_errno(db_);
        } else if (tables.Int(0) != 2 && !create) {
            damage = "it holds no registry";
        }
    }
    if (code != SQLITE_OK) {
        fail(RegistryOpenFailure(code, systemError, damage));
    }
    if (!damage.empty()) {
        fail("registry.db is damaged (" + damage + ")");
    }
    char* error = nullptr;
    const char* setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;";
    // WAL lets readers go on while another program writes, and foreign_keys=ON is what makes
    // DeleteKey's cascade remove subkeys and values.
    if (sqlite3_exec(db_, setup, nullptr, nullptr, &error) != SQLITE_OK ||
        (create && sqlite3_exec(db_, kSchema, nullptr, nullptr, &error) != SQLITE_OK)) {
        std::string what = error ? error : "unknown error";
        sqlite3_free(error);
        fail(RegistryOpenFailure(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_), what));
    }
    stmts_ = std::make_unique<Statements>(db_);
    // Three statements stand for the layout: if they cannot be prepared, the tables exist without
    // the columns this code uses.
    if (!stmts_->findChild.valid() || !stmts_->setValue.valid() || !stmts_->enumValue.valid()) {
        fail(std::string("registry.db has an unexpected layout (") + sqlite3_errmsg(db_) + ")");
    }
    // Each missing root is inserted in autocommit, and the insert's result is not checked. Only
    // the later lookup of HKEY_LOCAL_MACHINE decides whether construction fails.
    std::vector<std::string> roots = {"HKEY_LOCAL_MACHINE", "HKEY_USERS"};
    if (machine.Is9xFamily()) {
        roots.push_back("HKEY_DYN_DATA");
    }
    for (const auto& root : roots) {
        auto& find = stmts_->findRoot.Reset().BindBlob(1, root);
        if (find.Step() != SQLITE_ROW) {
            stmts_->insertRoot.Reset().BindBlob(1, root).BindBlob(2, root).Step();
        }
        stmts_->findRoot.Reset();
        stmts_->insertRoot.Reset();
    }
    auto& find = stmts_->findRoot.Reset().BindBlob(1, std::string("HKEY_LOCAL_MACHINE"));
    if (find.Step() != SQLITE_ROW) {
        fail("registry.db has no HKEY_LOCAL_MACHINE");
    }
    hklmId_ = find.Int(0);
    find.Reset();
}

Registry::~Registry() {
    stmts_.reset();
    if (db_) {
        sqlite3_close(db_);
    }
}

// The result of the statement is dropped.
void Registry::Exec(const char* sql) {
    sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

// One write of several statements: a transaction of its own, or a savepoint inside the
// caller's transaction.
bool Registry::BeginWrite() {
    // A scope's read transaction would block BEGIN IMMEDIATE on this connection, so it is ended
    // first. Inside a caller's transaction, a savepoint lets a failing multi-statement step undo
    // only itself. CommitWrite and RollbackWrite pick their branch from the same inTransaction_,
    // which must not change between the paired calls.
    EndScopeRead();
    if (inTransaction_) {
        return sqlite3_exec(db_, "SAVEPOINT write_step", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    stmts_->begin.Reset();
    const bool begun = stmts_->begin.Step() == SQLITE_DONE;
    stmts_->begin.Reset();
    return begun;
}

bool Registry::CommitWrite() {
    if (inTransaction_) {
        return sqlite3_exec(db_, "RELEASE write_step", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    const int done = stmts_->commit.Reset().Step();
    stmts_->commit.Reset();
    return done == SQLITE_DONE;
}

void Registry::RollbackWrite() {
    if (inTransaction_) {
        // ROLLBACK TO leaves the savepoint on the stack, so the RELEASE is needed to pop it; the
        // outer transaction goes on.
        sqlite3_exec(db_, "ROLLBACK TO write_step; RELEASE write_step", nullptr, nullptr, nullptr);
        return;
    }
    stmts_->rollback.Reset().Step();
    stmts_->rollback.Reset();
}

// There are three cases. If a transaction is already open, this snapshot neither begins nor ends
// one. Inside a read scope, the transaction begun here is handed to the scope and stays open for
// the later calls. Otherwise this snapshot owns the transaction and commits it in End.
Registry::ReadSnapshot::ReadSnapshot(Registry& registry) : registry_(registry) {
    // Inside a write, or a read scope's transaction, the statements share it already.
    if (sqlite3_get_autocommit(registry_.db_) == 0) {
        return;
    }
    const bool begun = registry_.stmts_->beginRead.Reset().Step() == SQLITE_DONE;
    registry_.stmts_->beginRead.Reset();
    // In a read scope the transaction stays for the calls that follow; what walks found in an
    // earlier one may have changed since.
    if (registry_.readScopes_ > 0) {
        // Cached walk results belong to one transaction, so they are dropped whenever the scope
        // begins a new one.
        registry_.scopeChildren_.clear();
        registry_.scopeReading_ = begun;
    } else {
        begun_ = begun;
    }
}

Registry::ReadSnapshot::~ReadSnapshot() {
    End();
}

void Registry::ReadSnapshot::End() {
    // The exchange makes End run at most once, because CreateKeyEx calls it early and the
    // destructor calls it again.
    if (!std::exchange(begun_, false)) {
        return;
    }
    // A transaction that only read has nothing to lose when its commit fails.
    (void)registry_.CommitOrDrop();
}

void Registry::BeginReadScope() {
    ++readScopes_;
}

// readScopes_ counts nested scopes; only the outermost end closes the shared read, and an
// unmatched end is ignored.
void Registry::EndReadScope() {
    if (readScopes_ > 0 && --readScopes_ == 0) {
        EndScopeRead();
    }
}

// Called before every write and transaction begin, so a scope's read never stays open under a
// write.
void Registry::EndScopeRead() {
    if (std::exchange(scopeReading_, false)) {
        scopeChildren_.clear();
        (void)CommitOrDrop();
    }
}

// A failed COMMIT (busy, for one) would leave the connection inside the transaction, so it is
// rolled back. The caller sees false either way.
bool Registry::CommitOrDrop() {
    const int done = stmts_->commit.Reset().Step();
    stmts_->commit.Reset();
    if (done == SQLITE_DONE) {
        return true;
    }
    stmts_->rollback.Reset().Step();
    stmts_->rollback.Reset();
    return false;
}

// Binds the scope to the current machine's registry for its lifetime; reads made meanwhile share
// one read transaction.
RegistryReadScope::RegistryReadScope() {
    try {
        registry_ = &CurrentMachine().Reg();
        registry_->BeginReadScope();
    } catch (const MachineError&) {
        // No machine: the reads that follow fail on their own, as they do without one.
        registry_ = nullptr;
    }
}

RegistryReadScope::~RegistryReadScope() {
    if (registry_ != nullptr) {
        registry_->EndReadScope();
    }
}

// Transactions do not nest: while one is open, this returns false. lastBeginBusy_ records whether
// BEGIN IMMEDIATE failed because another connection held the lock, after OnBusy's waiting.
bool Registry::BeginTransaction() {
    EndScopeRead();
    lastBeginBusy_ = false;
    if (inTransaction_) {
        return false;
    }
    stmts_->begin.Reset();
    const int step = stmts_->begin.Step();
    stmts_->begin.Reset();
    inTransaction_ = step == SQLITE_DONE;
    lastBeginBusy_ = (step & 0xFF) == SQLITE_BUSY;
    return inTransaction_;
}

// sqlite3_busy_handler replaces any built-in busy timeout; the commit hook is what resets
// busyWaitRanOut_.
void Registry::SetBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    sqlite3_busy_handler(db_, &Registry::OnBusy, this);
    sqlite3_commit_hook(db_, &Registry::OnCommit, this);
}

// Waits as SQLite's own busy timeout does (short sleeps first, growing to 100 ms), and ends
// the wait early once an earlier one has run out: whoever holds the registry then has held it
// for a whole wait already.
int Registry::OnBusy(void* registry, int attempts) {
    static constexpr int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int kDelayCount = sizeof kDelaysMs / sizeof kDelaysMs[0];
    // attempts is the number of earlier calls for this same lock wait, so waited sums the delays
    // already slept. Example: at attempts 12, waited is 1+2+5+10+15+20+25+25+25+50+50+100 = 328
    // and the next delay is 100. Near the 15000 ms budget, the delay shrinks to the remainder, and
    // a remainder of zero ends the wait. After that, every later wait gives up at once until a
    // commit on this connection clears the flag.
    auto& self = *static_cast<Registry*>(registry);
    if (self.busyWaitRanOut_) {
        return 0;
    }
    int waited = 0;
    for (int i = 0; i < attempts; ++i) {
        waited += kDelaysMs[i < kDelayCount ? i : kDelayCount - 1];
    }
    int delay = kDelaysMs[attempts < kDelayCount ? attempts : kDelayCount - 1];
    if (waited + delay > self.busyTimeoutMs_) {
        delay = self.busyTimeoutMs_ - waited;
    }
    if (delay <= 0) {
        self.busyWaitRanOut_ = true;
        return 0;
    }
    sqlite3_sleep(delay);
    return 1;
}

// Returning 0 lets the commit go ahead; a nonzero result would turn it into a rollback.
int Registry::OnCommit(void* registry) {
    static_cast<Registry*>(registry)->busyWaitRanOut_ = false;
    return 0;
}

// Returns false when no transaction is open and after a rollback, and true only for a commit that
// succeeded. inTransaction_ is cleared first, so BeginWrite and CommitWrite use plain transactions
// from here on.
bool Registry::EndTransaction(bool commit) {
    if (!inTransaction_) {
        return false;
    }
    inTransaction_ = false;
    if (commit) {
        return CommitOrDrop();
    }
    stmts_->rollback.Reset().Step();
    stmts_->rollback.Reset();
    return false;
}

// registry_ is set only when the transaction began, so Commit returns true without writing
// anything when none was begun.
RegistryTransaction::RegistryTransaction() {
    try {
        Registry& registry = CurrentMachine().Reg();
        if (registry.BeginTransaction()) {
            registry_ = &registry;
        }
    } catch (const MachineError&) {
        // No machine: the writes that follow fail on their own, as they do without one.
    }
}

RegistryTransaction::~RegistryTransaction() {
    (void)Commit();
}

bool RegistryTransaction::Commit() {
    if (registry_ == nullptr) {
        return true;
    }
    Registry* registry = std::exchange(registry_, nullptr);
    return registry->EndTransaction(true);
}

// Used to tell a key removed behind an open handle (ERROR_KEY_DELETED) from a value or subkey that
// is simply absent.
bool Registry::KeyExists(std::int64_t keyId) {
    auto& s = stmts_->keyExists.Reset().Bind(1, keyId);
    bool exists = s.Step() == SQLITE_ROW;
    s.Reset();
    return exists;
}

// Climbs parent links from the key, up to 512 levels. Reaching a root other than
// HKEY_LOCAL_MACHINE, a missing row or a deeper chain all give false.
bool Registry::UnderLocalMachine(std::int64_t keyId) {
    std::int64_t id = keyId;
    for (int depth = 0; depth < 512; ++depth) {
        if (id == hklmId_) {
            return true;
        }
        auto& s = stmts_->parentOf.Reset().Bind(1, id);
        if (s.Step() != SQLITE_ROW || s.IsNull(0)) {
            s.Reset();
            return false;
        }
        id = s.Int(0);
        s.Reset();
    }
    return false;
}

// Example: held KEY_READ and needed KEY_SET_VALUE give denied, because a bit of needed is missing
// from held.
bool Registry::Denied(REGSAM held, REGSAM needed) const {
    // 95/98/ME keep no access rights on keys.
    if (machine_.Is9xFamily()) {
        return false;
    }
    return (held & needed) != needed;
}

// ownerMode_ lifts the restriction, and it only ever applies on the NT family.
bool Registry::StandardUserRestricted() const {
    return !ownerMode_ && machine_.IsNtFamily() && machine_.Identity().standardUser;
}

// HKEY_CLASSES_ROOT and HKEY_CURRENT_CONFIG resolve to keys under HKEY_LOCAL_MACHINE in RootId, so
// they share its read-only access for restricted users.
REGSAM Registry::PredefinedAccess(HKEY predefined) {
    bool local = predefined == HKEY_LOCAL_MACHINE || predefined == HKEY_CLASSES_ROOT ||
                 predefined == HKEY_CURRENT_CONFIG;
    if (local && StandardUserRestricted()) {
        return KEY_READ;
    }
    return KEY_ALL_ACCESS;
}

// HKEY_LOCAL_MACHINE uses the cached id, and HKEY_USERS and HKEY_DYN_DATA are root rows. The
// others are fixed paths below a root, walked without creating, so they give ERROR_FILE_NOT_FOUND
// when the path is absent. HKEY_CURRENT_USER is the identity's userKey under HKEY_USERS.
LONG Registry::RootId(HKEY predefined, std::int64_t* keyId) {
    auto root = [&](const char* name) -> LONG {
        auto& s = stmts_->findRoot.Reset().BindBlob(1, std::string(name));
        LONG rc = ERROR_FILE_NOT_FOUND;
        if (s.Step() == SQLITE_ROW) {
            *keyId = s.Int(0);
            rc = ERROR_SUCCESS;
        }
        s.Reset();
        return rc;
    };
    switch (predefined) {
        case HKEY_LOCAL_MACHINE:
            *keyId = hklmId_;
            return ERROR_SUCCESS;
        case HKEY_USERS:
            return root("HKEY_USERS");
        case HKEY_DYN_DATA:
            return machine_.Is9xFamily() ? root("HKEY_DYN_DATA") : ERROR_INVALID_HANDLE;
        case HKEY_CLASSES_ROOT:
            return Walk(hklmId_, "SOFTWARE\\Classes", false, keyId, nullptr);
        case HKEY_CURRENT_CONFIG:
            return Walk(hklmId_, "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current", false,
                        keyId, nullptr);
        case HKEY_CURRENT_USER: {
            std::int64_t users = 0;
            LONG rc = root("HKEY_USERS");
            if (rc != ERROR_SUCCESS) {
                return rc;
            }
            users = *keyId;
            return Walk(users, machine_.Identity().userKey, false, keyId, nullptr);
        }
        default:
            return ERROR_INVALID_HANDLE;
    }
}

// Predefined handles are the numeric range HKEY_CLASSES_ROOT to HKEY_DYN_DATA and need no table
// entry; every other value must be a handle that NewHandle gave out.
LONG Registry::Resolve(HKEY key, std::int64_t* keyId, REGSAM* access) {
    if (key >= HKEY_CLASSES_ROOT && key <= HKEY_DYN_DATA) {
        *access = PredefinedAccess(key);
        return RootId(key, keyId);
    }
    auto it = handles_.find(key);
    if (it == handles_.end()) {
        return ERROR_INVALID_HANDLE;
    }
    *keyId = it->second.keyId;
    *access = it->second.access;
    return ERROR_SUCCESS;
}

LONG Registry::ResolveFor(HKEY key, REGSAM needed, std::int64_t* keyId) {
    REGSAM held = 0;
    LONG rc = Resolve(key, keyId, &held);
    if (rc != ERROR_SUCCESS) {
        return rc;
    }
    return Denied(held, needed) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

// Matches each level by its folded name and stores new levels with the name as written. Once one
// level is inserted, the levels after it are new too, so *created ends true exactly when the last
// level was made. Example: "Software\Foo" with create, where only SOFTWARE exists, finds SOFTWARE,
// inserts Foo and reports created.
LONG Registry::Walk(std::int64_t from, const std::string& path, bool create, std::int64_t* keyId,
                    bool* created) {
    std::vector<std::string> parts;
    LONG rc = SplitPath(path, &parts);
    if (rc != ERROR_SUCCESS) {
        return rc;
    }
    if (created) {
        *created = false;
    }
    std::int64_t id = from;
    std::string known;
    for (const auto& part : parts) {
        std::string folded = UpperAnsi(part);
        if (scopeReading_) {
            // The cache key is the parent id's raw bytes followed by the folded level. It is only
            // used while a scope's read transaction is open, so it never outlives the snapshot it
            // describes.
            known.assign(reinterpret_cast<const char*>(&id), sizeof id).append(folded);
            if (const auto hit = scopeChildren_.find(known); hit != scopeChildren_.end()) {
                id = hit->second;
                if (created) {
                    *created = false;
                }
                continue;
            }
        }
        auto& find = stmts_->findChild.Reset().Bind(1, id).BindBlob(2, folded);
        int step = find.Step();
        if (step == SQLITE_ROW) {
            id = find.Int(0);
            find.Reset();
            if (scopeReading_) {
                scopeChildren_.emplace(known, id);
            }
            if (created) {
                *created = false;
            }
            continue;
        }
        find.Reset();
        if (step != SQLITE_DONE) {
            return ERROR_CANTREAD;
        }
        if (!create) {
            return ERROR_FILE_NOT_FOUND;
        }
        if (part.size() > kMaxKeyNameLength) {
            return ERROR_INVALID_PARAMETER;
        }
        auto& insert = stmts_->insertKey.Reset().Bind(1, id).BindBlob(2, part).BindBlob(3, folded);
        int ins = insert.Step();
        insert.Reset();
        if (ins != SQLITE_DONE) {
            return ERROR_CANTWRITE;
        }
        id = sqlite3_last_insert_rowid(db_);
        if (created) {
            *created = true;
        }
    }
    *keyId = id;
    return ERROR_SUCCESS;
}

// Handles advance by 4 and wrap to 0x100 before reaching HKEY_CLASSES_ROOT, so a handed-out handle
// never falls in the predefined range. On 95/98/ME every handle gets full access, matching Denied
// there.
HKEY Registry::NewHandle(std::int64_t keyId, REGSAM access) {
    HKEY h = nextHandle_;
    nextHandle_ += 4;
    if (nextHandle_ >= HKEY_CLASSES_ROOT) {
        nextHandle_ = 0x100;
    }
    handles_[h] = Handle{keyId, machine_.Is9xFamily() ? KEY_ALL_ACCESS : access};
    return h;
}

// The snapshot makes the resolve, walk and existence checks see one state of the database. An
// empty subKey yields the base key itself, and a missing level is told apart from a deleted base
// key.
LONG Registry::OpenKeyEx(HKEY key, const char* subKey, DWORD /*options*/, REGSAM sam,
                         HKEY* result) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    ReadSnapshot snapshot(*this);
    std::int64_t from = 0;
    REGSAM held = 0;
    LONG rc = Resolve(key, &from, &held);
    if (rc != ERROR_SUCCESS) {
        return rc;
    }
    std::int64_t id = 0;
    rc = Walk(from, Name(subKey), false, &id, nullptr);
    if (rc != ERROR_SUCCESS) {
        if (rc == ERROR_FILE_NOT_FOUND && !KeyExists(from)) {
            return ERROR_KEY_DELETED;
        }
        return rc;
    }
    // A new handle to the same key walks nothing, so ask whether the key is still there.
    if (id == from && !KeyExists(id)) {
        return ERROR_KEY_DELETED;
    }
    if (StandardUserRestricted() && (sam & kWriteRights) != 0 && UnderLocalMachine(id)) {
        return ERROR_ACCESS_DENIED;
    }
    *result = NewHandle(id, sam);
    return ERROR_SUCCESS;
}

// The key is first looked up without creating, under a read snapshot. Only a bad path stops the
// call at once; a key not found, or a read error, goes on to the creating walk. An existing key
// needs no creation right, while making one needs KEY_CREATE_SUB_KEY on the base and no
// standard-user restriction under HKEY_LOCAL_MACHINE.
LONG Registry::CreateKeyEx(HKEY key, const char* subKey, DWORD /*reserved*/,
                           const char* /*className*/, DWORD /*options*/, REGSAM sam,
                           const void* /*security*/, HKEY* result, DWORD* disposition) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    ReadSnapshot snapshot(*this);
    std::int64_t from = 0;
    REGSAM held = 0;
    LONG rc = Resolve(key, &from, &held);
    if (rc != ERROR_SUCCESS) {
        return rc;
    }
    if (!KeyExists(from)) {
        return ERROR_KEY_DELETED;
    }
    std::string path = Name(subKey);
    // Opening an existing key needs no creation right; making one does.
    std::int64_t id = 0;
    LONG found = Walk(from, path, false, &id, nullptr);
    if (found == ERROR_BAD_PATHNAME) {
        return found;
    }
    bool local = UnderLocalMachine(from);
    bool denyWrite = StandardUserRestricted() && local;
    if (found == ERROR_SUCCESS) {
        if (denyWrite && (sam & kWriteRights) != 0) {
            return ERROR_ACCESS_DENIED;
        }
        if (disposition) {
            *disposition = REG_OPENED_EXISTING_KEY;
        }
        *result = NewHandle(id, sam);
        return ERROR_SUCCESS;
    }
    if (denyWrite || Denied(held, KEY_CREATE_SUB_KEY)) {
        return ERROR_ACCESS_DENIED;
    }
    // A read transaction that became a write would fail once another program has written.
    snapshot.End();
    if (!BeginWrite()) {
        return ERROR_CANTWRITE;
    }
    bool created = false;
    // The walk is repeated inside the write because another program may have made the key since
    // the read. Then created stays false and the disposition says the key was opened.
    rc = Walk(from, path, true, &id, &created);
    if (rc != ERROR_SUCCESS) {
        RollbackWrite();
        return rc;
    }
    if (!CommitWrite()) {
        RollbackWrite();
        return ERROR_CANTWRITE;
    }
    if (disposition) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    *result = NewHandle(id, sam);
    return ERROR_SUCCESS;
}

// Closing a predefined handle always succeeds and changes nothing; an unknown or already closed
// handle gives ERROR_INVALID_HANDLE.
LONG Registry::CloseKey(HKEY key) {
    if (key >= HKEY_CLASSES_ROOT && key <= HKEY_DYN_DATA) {
        return ERROR_SUCCESS;
    }
    return handles_.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// The type is written even when CopyData then answers ERROR_MORE_DATA. A missing row is
// ERROR_FILE_NOT_FOUND while the key exists and ERROR_KEY_DELETED once it is gone.
LONG Registry::QueryValueEx(HKEY key, const char* name, DWORD* /*reserved*/, DWORD* type,
                            BYTE* data, DWORD* cbData) {
    ReadSnapshot snapshot(*this);
    std::int64_t id = 0;
    if (LONG rc = ResolveFor(key, KEY_QUERY_VALUE, &id); rc != ERROR_SUCCESS) {
        return rc;
    }
    if (data != nullptr && cbData == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    auto& q = stmts_->queryValue.Reset().Bind(1, id).BindBlob(2, UpperAnsi(Name(name)));
    if (q.Step() != SQLITE_ROW) {
        q.Reset();
        return KeyExists(id) ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    }
    auto valueType = static_cast<DWORD>(q.Int(0));
    std::string bytes = q.Blob(1);
    q.Reset();
    if (type) {
        *type = valueType;
    }
    return CopyData(bytes, data, cbData);
}

// A single upsert needs no BeginWrite: it runs in autocommit or inside the caller's transaction.
// On conflict only type and data change, so writing "run" over "Run" keeps the stored name "Run".
LONG Registry::SetValueEx(HKEY key, const char* name, DWORD /*reserved*/, DWORD type,
                          const BYTE* data, DWORD cbData) {
    EndScopeRead();
    std::int64_t id = 0;
    if (LONG rc = ResolveFor(key, KEY_SET_VALUE, &id); rc != ERROR_SUCCESS) {
        return rc;
    }
    std::string valueName = Name(name);
    if (valueName.size() > kMaxValueNameLength || (data == nullptr && cbData > 0)) {
        return ERROR_INVALID_PARAMETER;
    }
    const std::string folded = UpperAnsi(valueName);
    // A value written again as it is stored changes nothing: no transaction is written, so
    // none waits for the disk (programs store their settings again every time they end).
    auto& stored = stmts_->queryValue.Reset().Bind(1, id).BindBlob(2, folded);
    const bool unchanged = stored.Step() == SQLITE_ROW &&
                           static_cast<DWORD>(stored.Int(0)) == type &&
                           stored.Blob(1) == std::string_view(reinterpret_cast<const char*>(data),
                                                              data == nullptr ? 0 : cbData);
    stored.Reset();
    if (unchanged) {
        return ERROR_SUCCESS;
    }
    auto& s = stmts_->setValue.Reset()
                  .Bind(1, id)
                  .BindBlob(2, valueName)
                  .BindBlob(3, folded)
                  .Bind(4, type)
                  .BindBlob(5, data, cbData);
    int step = s.Step();
    s.Reset();
    // With foreign keys on, inserting a value under a key that is gone fails with a constraint
    // error, which reads as ERROR_KEY_DELETED.
    if (step == SQLITE_CONSTRAINT || (step != SQLITE_DONE && !KeyExists(id))) {
        return ERROR_KEY_DELETED;
    }
    return step == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

// An empty subKey deletes the handle's own key, except through a predefined handle. A root row,
// one with no parent, is never deleted.
LONG Registry::DeleteKey(HKEY key, const char* subKey) {
    EndScopeRead();
    if (subKey == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::int64_t from = 0;
    REGSAM held = 0;
    LONG rc = Resolve(key, &from, &held);
    if (rc != ERROR_SUCCESS) {
        return rc;
    }
    std::int64_t id = 0;
    rc = Walk(from, subKey, false, &id, nullptr);
    if (rc != ERROR_SUCCESS) {
        if (rc == ERROR_FILE_NOT_FOUND && !KeyExists(from)) {
            return ERROR_KEY_DELETED;
        }
        return rc;
    }
    auto& parent = stmts_->parentOf.Reset().Bind(1, id);
    bool isRoot = parent.Step() != SQLITE_ROW || parent.IsNull(0);
    parent.Reset();
    if (isRoot || (key >= HKEY_CLASSES_ROOT && key <= HKEY_DYN_DATA && Name(subKey).empty())) {
        return ERROR_ACCESS_DENIED;
    }
    if (StandardUserRestricted() && UnderLocalMachine(id)) {
        return ERROR_ACCESS_DENIED;
    }
    auto& count = stmts_->countChildren.Reset().Bind(1, id);
    std::int64_t children = count.Step() == SQLITE_ROW ? count.Int(0) : 0;
    count.Reset();
    // The NT family refuses a key that still has subkeys; 95/98/ME remove the subtree.
    if (children > 0 && machine_.IsNtFamily()) {
        return ERROR_ACCESS_DENIED;
    }
    auto& del = stmts_->deleteKey.Reset().Bind(1, id);
    int step = del.Step();
    del.Reset();
    return step == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

// A DELETE that matched no row still succeeds, so sqlite3_changes is what tells a missing value
// from a deleted one.
LONG Registry::DeleteValue(HKEY key, const char* name) {
    EndScopeRead();
    std::int64_t id = 0;
    if (LONG rc = ResolveFor(key, KEY_SET_VALUE, &id); rc != ERROR_SUCCESS) {
        return rc;
    }
    auto& del = stmts_->deleteValue.Reset().Bind(1, id).BindBlob(2, UpperAnsi(Name(name)));
    int step = del.Step();
    del.Reset();
    if (step != SQLITE_DONE) {
        return ERROR_CANTWRITE;
    }
    if (sqlite3_changes(db_) == 0) {
        return KeyExists(id) ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    }
    return ERROR_SUCCESS;
}

// The index is an OFFSET into the children sorted by folded name; an index past the end gives
// ERROR_NO_MORE_ITEMS while the key exists. No class or write time is stored, so both come back
// empty.
LONG Registry::EnumKeyEx(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* /*reserved*/,
                         char* className, DWORD* cchClass, FILETIME* lastWrite) {
    ReadSnapshot snapshot(*this);
    std::int64_t id = 0;
    if (LONG rc = ResolveFor(key, KEY_ENUMERATE_SUB_KEYS, &id); rc != ERROR_SUCCESS) {
        return rc;
    }
    if (name == nullptr || cchName == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    auto& e = stmts_->enumKey.Reset().Bind(1, id).Bind(2, index);
    if (e.Step() != SQLITE_ROW) {
        e.Reset();
        return KeyExists(id) ? ERROR_NO_MORE_ITEMS : ERROR_KEY_DELETED;
    }
    std::string found = e.Blob(0);
    e.Reset();
    if (LONG rc = CopyName(found, name, cchName); rc != ERROR_SUCCESS) {
        return rc;
    }
    if (className && cchClass && *cchClass > 0) {
        className[0] = '\0';
    }
    if (cchClass) {
        *cchClass = 0;
    }
    if (lastWrite) {
        *lastWrite = FILETIME{};
    }
    return ERROR_SUCCESS;
}

// Values come in row-id order, which is their order of creation. The name is copied first, so a
// short name buffer returns ERROR_MORE_DATA with neither type nor data filled.
LONG Registry::EnumValue(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* /*reserved*/,
                         DWORD* type, BYTE* data, DWORD* cbData) {
    ReadSnapshot snapshot(*this);
    std::int64_t id = 0;
    if (LONG rc = ResolveFor(key, KEY_QUERY_VALUE, &id); rc != ERROR_SUCCESS) {
        return rc;
    }
    if (name == nullptr || cchName == nullptr || (data != nullptr && cbData == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    auto& e = stmts_->enumValue.Reset().Bind(1, id).Bind(2, index);
    if (e.Step() != SQLITE_ROW) {
        e.Reset();
        return KeyExists(id) ? ERROR_NO_MORE_ITEMS : ERROR_KEY_DELETED;
    }
    std::string found = e.Blob(0);
    auto valueType = static_cast<DWORD>(e.Int(1));
    std::string bytes = e.Blob(2);
    e.Reset();
    if (LONG rc = CopyName(found, name, cchName); rc != ERROR_SUCCESS) {
        return rc;
    }
    if (type) {
        *type = valueType;
    }
    return CopyData(bytes, data, cbData);
}

// The maxima are byte lengths of the stored names and data, without a terminating NUL. Example:
// subkeys "A" and "Bcd" give a maximum subkey length of 3. Class, security descriptor and write
// time are reported as empty or zero.
LONG Registry::QueryInfoKey(HKEY key, char* className, DWORD* cchClass, DWORD* /*reserved*/,
                            DWORD* subKeys, DWORD* maxSubKeyLen, DWORD* maxClassLen, DWORD* values,
                            DWORD* maxValueNameLen, DWORD* maxValueLen, DWORD* securityDescriptor,
                            FILETIME* lastWrite) {
    ReadSnapshot snapshot(*this);
    std::int64_t id = 0;
    if (LONG rc = ResolveFor(key, KEY_QUERY_VALUE, &id); rc != ERROR_SUCCESS) {
        return rc;
    }
    if (!KeyExists(id)) {
        return ERROR_KEY_DELETED;
    }
    auto& k = stmts_->keyInfo.Reset().Bind(1, id);
    k.Step();
    DWORD keyCount = static_cast<DWORD>(k.Int(0));
    DWORD keyMax = static_cast<DWORD>(k.Int(1));
    k.Reset();
    auto& v = stmts_->valueInfo.Reset().Bind(1, id);
    v.Step();
    DWORD valueCount = static_cast<DWORD>(v.Int(0));
    DWORD valueNameMax = static_cast<DWORD>(v.Int(1));
    DWORD valueMax = static_cast<DWORD>(v.Int(2));
    v.Reset();
    if (className && cchClass && *cchClass > 0) {
        className[0] = '\0';
    }
    if (cchClass) {
        *cchClass = 0;
    }
    if (subKeys) {
        *subKeys = keyCount;
    }
    if (maxSubKeyLen) {
        *maxSubKeyLen = keyMax;
    }
    if (maxClassLen) {
        *maxClassLen = 0;
    }
    if (values) {
        *values = valueCount;
    }
    if (maxValueNameLen) {
        *maxValueNameLen = valueNameMax;
    }
    if (maxValueLen) {
        *maxValueLen = valueMax;
    }
    if (securityDescriptor) {
        *securityDescriptor = 0;
    }
    if (lastWrite) {
        *lastWrite = FILETIME{};
    }
    return ERROR_SUCCESS;
}

// Builds the full path from the key up to its root, prepending each stored name. Example: a key
// Run under HKEY_LOCAL_MACHINE\SOFTWARE gives "HKEY_LOCAL_MACHINE\SOFTWARE\Run". HKEY_CURRENT_USER
// comes out under HKEY_USERS. A missing row or more than 512 levels gives an empty string.
std::string Registry::KeyPath(HKEY key) {
    ReadSnapshot snapshot(*this);
    std::int64_t id = 0;
    REGSAM held = 0;
    if (Resolve(key, &id, &held) != ERROR_SUCCESS) {
        return {};
    }
    std::string path;
    for (int depth = 0; depth < 512; ++depth) {
        auto& s = stmts_->keyName.Reset().Bind(1, id);
        if (s.Step() != SQLITE_ROW) {
            s.Reset();
            return {};
        }
        std::string name = s.Blob(1);
        bool root = s.IsNull(0);
        std::int64_t parent = s.Int(0);
        s.Reset();
        path = path.empty() ? name : name + "\\" + path;
        if (root) {
            return path;
        }
        id = parent;
    }
    return {};
}

}  // namespace winsys
