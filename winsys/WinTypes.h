/*
 * Defines the fixed-width integer aliases the emulated calls use, along with the numeric constants
 * those calls return or accept. These cover result codes, predefined registry keys, value types,
 * access masks, create dispositions, file attributes and version fields, plus the per-thread
 * last-error accessors.
 */
#pragma once
// Basic Windows types, result codes and constants of the emulated platform.
// The numbers are the ones Windows uses, since callers log and compare them.

#include <cstdint>

namespace winsys {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
using REGSAM = DWORD;
using HKEY = std::uint32_t;
using HANDLE = std::uintptr_t;

// BOOL is a plain int, so any nonzero value counts as true; comparing against TRUE tests only for
// 1.
constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Result codes (winerror.h values).
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_INVALID_FUNCTION = 1;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_OUTOFMEMORY = 14;
constexpr LONG ERROR_NOT_SUPPORTED = 50;
constexpr LONG ERROR_BAD_NETPATH = 53;
constexpr LONG ERROR_BAD_NET_NAME = 67;
constexpr LONG ERROR_ALREADY_ASSIGNED = 85;
constexpr LONG ERROR_INVALID_PASSWORD = 86;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_CALL_NOT_IMPLEMENTED = 120;
constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_INVALID_NAME = 123;
constexpr LONG ERROR_MOD_NOT_FOUND = 126;
constexpr LONG ERROR_PROC_NOT_FOUND = 127;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_BUFFER_TOO_SMALL_RAS = 603;  // RAS: ERROR_BUFFER_TOO_SMALL
constexpr LONG ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr LONG ERROR_BADDB = 1009;
constexpr LONG ERROR_BADKEY = 1010;
constexpr LONG ERROR_CANTOPEN = 1011;
constexpr LONG ERROR_CANTREAD = 1012;
constexpr LONG ERROR_CANTWRITE = 1013;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr LONG ERROR_PRIVILEGE_NOT_HELD = 1314;
constexpr LONG ERROR_INVALID_PRINTER_NAME = 1801;
constexpr LONG ERROR_NOT_CONNECTED = 2250;
constexpr LONG ERROR_OPEN_FILES = 2401;

// Predefined registry keys.
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
// Each predefined key is 0x80000000 plus a small index, from HKEY_CLASSES_ROOT at 0 to
// HKEY_DYN_DATA at 6.
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

// Registry value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
constexpr DWORD REG_LINK = 6;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_RESOURCE_LIST = 8;
constexpr DWORD REG_FULL_RESOURCE_DESCRIPTOR = 9;
constexpr DWORD REG_RESOURCE_REQUIREMENTS_LIST = 10;
constexpr DWORD REG_QWORD = 11;

// Registry access rights.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM DELETE_ACCESS = 0x00010000;  // DELETE
constexpr REGSAM READ_CONTROL = 0x00020000;
constexpr REGSAM WRITE_DAC = 0x00040000;
constexpr REGSAM WRITE_OWNER = 0x00080000;
// The combined masks are ORs of the bits above: KEY_READ = READ_CONTROL 0x20000 | KEY_QUERY_VALUE
// 0x1 | KEY_ENUMERATE_SUB_KEYS 0x8 | KEY_NOTIFY 0x10 = 0x20019.
constexpr REGSAM KEY_READ = 0x00020019;
// KEY_WRITE = READ_CONTROL 0x20000 | KEY_SET_VALUE 0x2 | KEY_CREATE_SUB_KEY 0x4 = 0x20006.
constexpr REGSAM KEY_WRITE = 0x00020006;
// KEY_ALL_ACCESS sets the four standard rights DELETE_ACCESS, READ_CONTROL, WRITE_DAC and
// WRITE_OWNER (0xF0000) and all six key bits (0x3F).
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
// These are the values a create call reports through its disposition argument, telling a new key
// from an existing one.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// File attributes.
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// All bits are set, a value no combination of the attribute flags above reaches, since they add up
// to only 0xB7.
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// Version information.
constexpr DWORD VER_PLATFORM_WIN32s = 0;
// The platform ids compare as plain numbers: WIN32s is 0, the Windows family 1, NT 2.
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
constexpr WORD VER_SUITE_PERSONAL = 0x0200;

// The calling thread's last error (GetLastError / SetLastError).
DWORD GetLastError();
// SetLastError stores the code that later GetLastError calls on the same thread return; the
// functions in WindowProc.cpp use it to report failures such as ERROR_INVALID_WINDOW_HANDLE.
void SetLastError(DWORD code);

}  // namespace winsys
