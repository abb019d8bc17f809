/*
 * Exposes the current machine's registry under Windows names. Each function declares an empty lock
 * and lets Reg fill it with the machine's recursive mutex and return the machine's Registry. It
 * then forwards its arguments unchanged to the Registry member of the same name. The lock lives in
 * the caller's frame, so the machine stays locked until that member call has returned and its
 * result is passed back.
 */
#include "winsys/WinReg.h"

#include <mutex>

#include "winsys/Machine.h"

namespace winsys {

namespace {

// The lock is assigned before the reference is returned, so no registry access happens outside it.
// Because the mutex is recursive, a thread that already holds the machine's mutex can call these
// functions without deadlocking.
Registry& Reg(std::unique_lock<std::recursive_mutex>& lock) {
    Machine& machine = CurrentMachine();
    lock = std::unique_lock(machine.Mutex());
    return machine.Reg();
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM sam, HKEY* result) {
    // Declared unlocked here and filled by Reg; it unlocks only when this function returns.
    std::unique_lock<std::recursive_mutex> lock;
    return Reg(lock).OpenKeyEx(key, subKey, options, sam, result);
}

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, const char* className,
                     DWORD options, REGSAM sam, const void* security, HKEY* result,
                     DWORD* disposition) {
    std::unique_lock<std::recursive_mutex> lock;
    return Reg(lock).CreateKeyEx(key, subKey, reserved, className, options, sam, security, result,
                                 disposition);
}

// Closing a key takes the same machine lock as every other call here, so it cannot interleave with
// a query on that machine from another thread.
LONG RegCloseKey(HKEY key) {
    std::unique_lock<std::recursive_mutex> lock;
    return Reg(lock).CloseKey(key);
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* cbData) {
    std::unique_lock<std::recursive_mutex> lock;
    return Reg(lock).QueryValueEx(key, name, reserved, type, data, cbData);
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD cbData) {
    std::unique_lock<std::recursive_mutex> lock;
    return Reg(lock).SetValueEx(key, name, reserved, type, data, cbData);
}

LONG RegDeleteKeyA(HKEY key, const char* subKey) {
    std::unique_lock<std::recursive_mutex> lock;
    return Reg(lock).DeleteKey(key, subKey);
}

LONG RegDeleteValueA(HKEY key, const char* name) {
    std::unique_lock<std::recursive_mutex> lock;
    return Reg(lock).DeleteValue(key, name);
}

LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* reserved,
                   char* className, DWORD* cchClass, FILETIME* lastWrite) {
    std::unique_lock<std::recursive_mutex> lock;
    return Reg(lock).EnumKeyEx(key, index, name, cchName, reserved, className, cchClass, lastWrite);
}

LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* cbData) {
    std::unique_lock<std::recursive_mutex> lock;
    return Reg(lock).EnumValue(key, index, name, cchName, reserved, type, data, cbData);
}

LONG RegQueryInfoKeyA(HKEY key, char* className, DWORD* cchClass, DWORD* reserved, DWORD* subKeys,
                      DWORD* maxSubKeyLen, DWORD* maxClassLen, DWORD* values,
                      DWORD* maxValueNameLen, DWORD* maxValueLen, DWORD* securityDescriptor,
                      FILETIME* lastWrite) {
    std::unique_lock<std::recursive_mutex> lock;
    return Reg(lock).QueryInfoKey(key, className, cchClass, reserved, subKeys, maxSubKeyLen,
                                  maxClassLen, values, maxValueNameLen, maxValueLen,
                                  securityDescriptor, lastWrite);
}

}  // namespace winsys
