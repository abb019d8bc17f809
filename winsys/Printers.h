#pragma once
// The installed printers of the current machine, through the print spooler's calls.
//
// A printer is a subkey of HKLM\SYSTEM\CurrentControlSet\Control\Print\Printers with the
// values the spooler keeps ("Name", "Port", "Printer Driver", "Share Name", "Description",
// "Location", "Separator File", "Print Processor", "Datatype", "Parameters", "Attributes",
// "Priority", "Default Priority", "StartTime", "UntilTime", "Status", "dnsTimeout",
// "txTimeout"); the calls read and write exactly those, so the registry and the calls
// always agree. A printer is found by its "Name" value or its subkey name, without regard
// to case.
//
// GetPrinterA fills the caller's buffer as Windows does: the record (PRINTER_INFO_2A or
// PRINTER_INFO_5A) at its start, then the texts it points to. A buffer that is too small
// (also a null one) fails with ERROR_INSUFFICIENT_BUFFER and gives the size needed; the
// buffer must be aligned for the record (ERROR_INVALID_USER_BUFFER otherwise). SetPrinterA
// takes such a record back; the caller may point its text fields anywhere.
//
// Results: an unknown printer fails with ERROR_INVALID_PRINTER_NAME; opening for
// administration (PRINTER_ACCESS_ADMINISTER, part of PRINTER_ALL_ACCESS) as a standard
// user, and SetPrinterA through a handle opened without it, fail with ERROR_ACCESS_DENIED.
// The record's port is also written to the printer's WIN.INI entries in [PrinterPorts] and
// [Devices] where they name another one, as the spooler keeps them (also when the key's
// "Port" already held it). SetPrinterA is journaled. On 95/98/ME a stored record with
// PRINTER_ATTRIBUTE_DEFAULT makes the printer the default one (DefaultPrinter9x.h); when
// WIN.INI cannot be written the call fails and leaves the printer as it was.

#include "winsys/NetErrors.h"
#include "winsys/WinTypes.h"

namespace winsys {

constexpr DWORD PRINTER_ACCESS_ADMINISTER = 0x00000004;
constexpr DWORD PRINTER_ACCESS_USE = 0x00000008;
constexpr DWORD STANDARD_RIGHTS_REQUIRED = 0x000F0000;
constexpr DWORD PRINTER_ALL_ACCESS =
    STANDARD_RIGHTS_REQUIRED | PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_USE;

constexpr DWORD PRINTER_ATTRIBUTE_QUEUED = 0x00000001;
constexpr DWORD PRINTER_ATTRIBUTE_DIRECT = 0x00000002;
constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
constexpr DWORD PRINTER_ATTRIBUTE_SHARED = 0x00000008;
constexpr DWORD PRINTER_ATTRIBUTE_NETWORK = 0x00000010;
constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;

struct PRINTER_DEFAULTSA {
    char* pDatatype = nullptr;
    void* pDevMode = nullptr;
    DWORD DesiredAccess = 0;
};

struct PRINTER_INFO_2A {
    char* pServerName;
    char* pPrinterName;
    char* pShareName;
    char* pPortName;
    char* pDriverName;
    char* pComment;
    char* pLocation;
    void* pDevMode;
    char* pSepFile;
    char* pPrintProcessor;
    char* pDatatype;
    char* pParameters;
    void* pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};

struct PRINTER_INFO_5A {
    char* pPrinterName;
    char* pPortName;
    DWORD Attributes;
    DWORD DeviceNotSelectedTimeout;
    DWORD TransmissionRetryTimeout;
};

// defaults null: PRINTER_ACCESS_USE. The handle belongs to this process until ClosePrinter.
BOOL OpenPrinterA(const char* printerName, HANDLE* printer, const PRINTER_DEFAULTSA* defaults);
// Levels 2 and 5 (others: ERROR_INVALID_LEVEL).
BOOL GetPrinterA(HANDLE printer, DWORD level, BYTE* buffer, DWORD bufferSize, DWORD* needed);
// Levels 2 and 5 with command 0. The record's printer name must be the printer's own
// (ERROR_INVALID_PRINTER_NAME otherwise: printers are not renamed here); port and, at
// level 2, driver must not be empty (ERROR_INVALID_PARAMETER). Status, cJobs, AveragePPM,
// the device mode and the security descriptor are the spooler's own and are not taken.
BOOL SetPrinterA(HANDLE printer, DWORD level, BYTE* buffer, DWORD command);
BOOL ClosePrinter(HANDLE printer);

}  // namespace winsys
