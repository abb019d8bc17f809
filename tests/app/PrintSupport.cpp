// The tests' program links the report's renderer and uses it directly; the module the real
// program loads is tried by SettingsReportTest and by the command-line tests.
#include "app/ReportPrinter.h"
#include "app/print/ReportPrinting.h"

namespace {

const bool linkedRenderer = [] {
    app::UseReportPrinter(&app::PrintReportPages);
    return true;
}();

}  // namespace
