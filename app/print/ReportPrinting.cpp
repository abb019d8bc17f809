/*
 * Lays a report's lines out in a monospaced font on high-resolution PDF pages, each line below the
 * last, and starts a new page when the next line's descent would pass the printable height. It
 * returns the number of pages used.
 */
#include "app/print/ReportPrinting.h"

#include <QFont>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace app {

int PrintReportPages(const ReportPrintJob& job) {
    QPrinter output(QPrinter::HighResolution);
    output.setOutputFormat(QPrinter::PdfFormat);
    output.setOutputFileName(job.outputFile);
    output.setPrinterName(job.printerName);
    output.setCopyCount(job.copies);
    output.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A value of 2 gives long-side duplex, 3 gives short-side duplex, and any other value gives
    // none.
    output.setDuplex(job.duplex == 2   ? QPrinter::DuplexLongSide
                     : job.duplex == 3 ? QPrinter::DuplexShortSide
                                       : QPrinter::DuplexNone);
    output.setDocName(job.documentName);
    output.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&output))
        return 0;
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    painter.setFont(font);
    const QFontMetrics metrics(font, &output);
    const int lineHeight = metrics.lineSpacing();
    // The printable height, in device pixels, inside the 15 mm margins.
    const int pageHeight = output.pageLayout().paintRectPixels(output.resolution()).height();
    // y is a text baseline, so the first line starts one ascent below the top.
    int y = metrics.ascent();
    // Starts at 1, so an empty report still counts one page.
    int pages = 1;
    for (const QString& line : job.lines) {
        if (y + metrics.descent() > pageHeight) {
            output.newPage();
            ++pages;
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
    painter.end();
    return pages;
}

}  // namespace app
