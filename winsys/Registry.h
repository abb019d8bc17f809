#pragma once
// The registry of an emulated machine, stored in SQLite (registry.db, WAL mode).
//
// The methods keep the semantics of the Windows registry functions of the same names:
// result codes, buffer sizes in and out, enumeration orders. Names compare without
// regard to case and keep their case; subkeys enumerate in case-insensitive sorted order,
// values in creation order; every value keeps its type and exact bytes.
//
// Stored roots are HKEY_LOCAL_MACHINE and HKEY_USERS (and HKEY_DYN_DATA on 95/98/ME);
// HKEY_CURRENT_USER is the user's key below HKEY_USERS, HKEY_CLASSES_ROOT is
// HKLM\SOFTWARE\Classes, HKEY_CURRENT_CONFIG is HKLM\SYSTEM\CurrentControlSet\Hardware
// Profiles\Current. Handles belong to this object (one process) and carry their access
// rights; a call without the right fails with ERROR_ACCESS_DENIED, on a closed or unknown
// handle with ERROR_INVALID_HANDLE, on a key another process deleted with
// ERROR_KEY_DELETED. Every write is one SQLite transaction, so two processes writing one
// machine lose nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "winsys/WinTypes.h"

struct sqlite3;

namespace winsys {

class Machine;

struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

// Why a registry database cannot be used, for a person: the words that follow "cannot be
// used: ". `code` is SQLite's result code (primary or extended), `systemError` the errno of
// the system call that failed (0: none), `detail` SQLite's message. Only what SQLite finds
// malformed is called damaged: a full file system, a disk error or a folder that cannot be
// written each say what to do instead, since deleting the file would lose a sound registry.
std::string RegistryOpenFailure(int code, int systemError, const std::string& detail);

class Registry {
public:
    // Opens the registry database in `dbFile`. Only with `create` (a machine being made) is a
    // missing file made and are the registry's tables added; otherwise a file without them
    // (empty, or another program's database) is refused. Throws MachineError when the file
    // is not a registry database or cannot be opened (RegistryOpenFailure says why).
    Registry(Machine& machine, const std::filesystem::path& dbFile, bool create = false);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // `subKey` may be null or empty (a new handle to the same key) and may hold several
    // levels separated by "\"; one trailing "\" is allowed.
    LONG OpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM sam, HKEY* result);
    LONG CreateKeyEx(HKEY key, const char* subKey, DWORD reserved, const char* className,
                     DWORD options, REGSAM sam, const void* security, HKEY* result,
                     DWORD* disposition);
    LONG CloseKey(HKEY key);

    // `name` null or empty is the key's default value. With `data` null only the size
    // (and type) is returned; a buffer smaller than the value gives ERROR_MORE_DATA and
    // the needed size in *cbData.
    LONG QueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* cbData);
    LONG SetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD cbData);
    // On the NT family a key with subkeys is refused with ERROR_ACCESS_DENIED; on 95/98/ME
    // the whole subtree goes.
    LONG DeleteKey(HKEY key, const char* subKey);
    LONG DeleteValue(HKEY key, const char* name);

    // cchName: in, the buffer's size in characters with the NUL; out, the length without.
    LONG EnumKeyEx(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* reserved,
                   char* className, DWORD* cchClass, FILETIME* lastWrite);
    LONG EnumValue(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* cbData);
    LONG QueryInfoKey(HKEY key, char* className, DWORD* cchClass, DWORD* reserved, DWORD* subKeys,
                      DWORD* maxSubKeyLen, DWORD* maxClassLen, DWORD* values,
                      DWORD* maxValueNameLen, DWORD* maxValueLen, DWORD* securityDescriptor,
                      FILETIME* lastWrite);

    // Convenience for tools and tests: the full path of a handle's key, as stored
    // ("HKEY_LOCAL_MACHINE\SOFTWARE\..."), or empty for an invalid handle.
    std::string KeyPath(HKEY key);

    // While set, this object acts for the machine's owner: a standard user's restriction on
    // HKEY_LOCAL_MACHINE does not apply (templates, the machine tool). Returns the old mode.
    bool SetOwnerMode(bool owner) {
        bool old = ownerMode_;
        ownerMode_ = owner;
        return old;
    }

    // Makes the writes that follow, up to EndTransaction, one transaction: other processes
    // see all of them or none, and a process that dies before the end leaves none. False
    // when one is running already or the registry cannot be locked for writing.
    bool BeginTransaction();
    // Whether BeginTransaction has begun one that has not ended yet.
    bool InTransaction() const { return inTransaction_; }
    // Whether the latest BeginTransaction failed because another program held the registry
    // for writing for longer than the busy timeout.
    bool LastBeginWasBusy() const { return lastBeginBusy_; }
    // How long a write waits for another program's write transaction before it fails
    // (15 seconds unless set). Once a wait has run out, the writes that follow try once and
    // fail at once while the registry is still held, until one of them gets through: an
    // operation of hundreds of writes would otherwise wait the whole time for each of them.
    void SetBusyTimeout(int milliseconds);
    // Commits (or, without `commit`, drops) the writes since BeginTransaction; false when
    // nothing was committed.
    bool EndTransaction(bool commit);

    // While a scope is open, the read-only calls share one read transaction, begun by the
    // first of them: they see the registry at one moment and cost one transaction. A write
    // ends that transaction first; the next read begins another. See RegistryReadScope.
    void BeginReadScope();
    void EndReadScope();

    // Number of handles this object holds open (leak checks in tests).
    std::size_t OpenHandleCount() const { return handles_.size(); }

private:
    struct Handle {
        std::int64_t keyId;
        REGSAM access;
    };
    struct Statements;

    // The statements of one read-only call in one read transaction: a call sees the registry
    // at one moment, as the system's own calls do, and costs one transaction, not one per
    // statement. End it before a write begins.
    class ReadSnapshot {
    public:
        explicit ReadSnapshot(Registry& registry);
        ~ReadSnapshot();
        ReadSnapshot(const ReadSnapshot&) = delete;
        ReadSnapshot& operator=(const ReadSnapshot&) = delete;
        void End();

    private:
        Registry& registry_;
        bool begun_ = false;
    };

    LONG Resolve(HKEY key, std::int64_t* keyId, REGSAM* access);
    // Resolve, then ERROR_ACCESS_DENIED when the handle lacks `needed`.
    LONG ResolveFor(HKEY key, REGSAM needed, std::int64_t* keyId);
    LONG RootId(HKEY predefined, std::int64_t* keyId);
    LONG Walk(std::int64_t from, const std::string& path, bool create, std::int64_t* keyId,
              bool* created);
    bool KeyExists(std::int64_t keyId);
    bool UnderLocalMachine(std::int64_t keyId);
    bool Denied(REGSAM held, REGSAM needed) const;
    bool StandardUserRestricted() const;
    REGSAM PredefinedAccess(HKEY predefined);
    HKEY NewHandle(std::int64_t keyId, REGSAM access);
    void Exec(const char* sql);
    bool BeginWrite();
    bool CommitWrite();
    void RollbackWrite();
    // Ends the read transaction of an open read scope, so that a write can begin.
    void EndScopeRead();
    // Commits the open transaction, or drops it when the commit fails; true when committed.
    bool CommitOrDrop();

    Machine& machine_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> stmts_;
    std::unordered_map<HKEY, Handle> handles_;
    HKEY nextHandle_ = 0x00000100;
    std::int64_t hklmId_ = 0;
    bool ownerMode_ = false;
    bool inTransaction_ = false;
    bool lastBeginBusy_ = false;
    // The busy wait (see SetBusyTimeout): its length, and whether the last one ran out with
    // no write committed since.
    int busyTimeoutMs_ = 0;
    bool busyWaitRanOut_ = false;
    static int OnBusy(void* registry, int attempts);
    static int OnCommit(void* registry);
    int readScopes_ = 0;
    bool scopeReading_ = false;
    // The keys walks found during a read scope's transaction, by parent id and folded name.
    // Nothing changes them while it lasts: other programs' changes are not seen in it, and a
    // write of this object ends it first. Emptied when the transaction ends.
    std::unordered_map<std::string, std::int64_t> scopeChildren_;
};

// Makes the registry reads of this thread on the current machine, from here to the end of the
// scope, see one moment of the registry, at the cost of one read transaction: for an operation
// that reads many values, such as reading the running system's configuration. Writes in the
// scope are made and seen as outside one; changes other programs make are seen when the scope
// ends or after the scope's own next write. Scopes nest. Hold one only across reads and
// writes: not across a question or a wait for another program.
class RegistryReadScope {
public:
    RegistryReadScope();
    ~RegistryReadScope();
    RegistryReadScope(const RegistryReadScope&) = delete;
    RegistryReadScope& operator=(const RegistryReadScope&) = delete;

private:
    Registry* registry_ = nullptr;
};

// Makes the registry writes of this thread on the current machine, from here to Commit, one
// transaction: other programs see all of them or none, and they cost one commit. Inside an
// open transaction this one joins it (and its Commit leaves the commit to the outer one);
// when none can begin, each write stays a transaction of its own. Hold one only across
// writes: a question, a wait for another program or a message to other programs' windows
// inside it would keep their registry writes waiting.
class RegistryTransaction {
public:
    RegistryTransaction();
    // Commits what Commit did not.
    ~RegistryTransaction();
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;

    // False when the writes since the beginning could not be committed: none of them stays.
    [[nodiscard]] bool Commit();

private:
    Registry* registry_ = nullptr;  // null: joined an open transaction, or none began
};

}  // namespace winsys
