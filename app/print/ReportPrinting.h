#pragma once
// Renders a report into a PDF file as a printer would print it.

#include "app/ReportPrinter.h"

namespace app {

// The pages printed, or 0 when the printer did not take the document.
int PrintReportPages(const ReportPrintJob& job);

}  // namespace app
