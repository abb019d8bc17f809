// The entry of the print module that the program loads for its first printout.
#include <QtGlobal>
#include <type_traits>

#include "app/print/ReportPrinting.h"

extern "C" Q_DECL_EXPORT int WendaroPrintReport(const app::ReportPrintJob& job) {
    return app::PrintReportPages(job);
}

// The program looks the entry up by name; a changed signature must not go unnoticed.
static_assert(std::is_same_v<decltype(&WendaroPrintReport), app::ReportPrinter>);
