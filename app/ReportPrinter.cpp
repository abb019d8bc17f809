/*
 * Keeps one module entry for the report printer. PrintReport uses the printer chosen with
 * UseReportPrinter, or else the one loaded once from the print module beside the program.
 */
#include "app/ReportPrinter.h"

#include "app/ProgramModule.h"

namespace app {

const char* const kPrintModuleFileName = WENDARO_PRINT_MODULE_FILE;

namespace {

ProgramModuleEntry<ReportPrinter>& Module() {
    static ProgramModuleEntry<ReportPrinter> module(kPrintModuleFileName, kReportPrinterSymbol,
                                                    "print");
    return module;
}

}  // namespace

ReportPrinter LoadReportPrinter(const QString& folder, QString* why) {
    return Module().Load(folder, why);
}

int PrintReport(const ReportPrintJob& job, QString* why) {
    const ReportPrinter printer = Module().Get(why);
    // -1 stands for a module that cannot be loaded, apart from the 0 a printer returns for a
    // refused document.
    return printer == nullptr ? -1 : printer(job);
}

void UseReportPrinter(ReportPrinter printer) {
    Module().Choose(printer);
}

}  // namespace app
