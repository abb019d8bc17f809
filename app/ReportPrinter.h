#pragma once
// Printing the settings report (the renderer is app/print/ReportPrinting). It needs Qt's print
// support, which no start needs, so it is built as a module beside the program and loaded
// the first time a report is printed (see ProgramModule.h).

#include <QString>
#include <QStringList>

namespace app {

// One printout: the lines of the report rendered into `outputFile` (PDF) for `printerName`,
// with what the print-setup dialog chose for that printer.
struct ReportPrintJob {
    QString outputFile;
    QString printerName;
    QString documentName;
    int copies = 1;
    bool landscape = false;
    int duplex = 1;  // 1 simplex, 2 long side, 3 short side
    QStringList lines;
};

// The pages printed, or 0 when the printer did not take the document.
using ReportPrinter = int (*)(const ReportPrintJob& job);

// The module's file name (in the program's folder) and the name of its printer.
extern const char* const kPrintModuleFileName;
inline constexpr char kReportPrinterSymbol[] = "WendaroPrintReport";

// The printer of the module in `folder`; null with `why` set when the module is missing or
// unusable.
ReportPrinter LoadReportPrinter(const QString& folder, QString* why);

// Prints through the printer given to UseReportPrinter, else through the module in the
// program's folder: the pages, 0 when the printer did not take the document, -1 with `why`
// set when the module cannot be loaded.
int PrintReport(const ReportPrintJob& job, QString* why);

// Makes PrintReport use `printer` (a program that links the renderer itself); null goes back
// to the module.
void UseReportPrinter(ReportPrinter printer);

}  // namespace app
