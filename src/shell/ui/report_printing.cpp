/*
 * Prints report lines on a printer with one QPainter, one fixed-height line per item in a 10-point
 * sans-serif font, and tells whether the whole job went through, with its page and line counts.
 */
#include "shell/ui/report_printing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include "shell/ui/window_fonts.h"

namespace talmiro {

PrintOutcome PrintReportItems(QPrinter& printer, const std::vector<std::string>& items) {
    PrintOutcome outcome;
    QPainter painter;
    // A printer that will not start gives printed false with zero pages and lines.
    if (!painter.begin(&printer)) return outcome;
    painter.setFont(SansSerifFont(10));
    const QFontMetrics metrics(painter.font(), painter.device());
    const int lineHeight = metrics.height();
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    const int pageWidth = printer.pageLayout().paintRectPixels(printer.resolution()).width();

    bool failed = false;
    outcome.pages = 1;
    int top = 0;
    for (const std::string& item : items) {
        // top > 0 keeps at least one line on every page, even one taller than the page.
        if (top > 0 && top + lineHeight > pageHeight) {
            if (!printer.newPage()) {
                failed = true;
                break;
            }
            ++outcome.pages;
            top = 0;
        }
        painter.drawText(QRect(0, top, pageWidth, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(item));
        top += lineHeight;
        ++outcome.lines;
    }
    const bool ended = painter.end();
    outcome.printed = ended && !failed && printer.printerState() != QPrinter::Error;
    return outcome;
}

}  // namespace talmiro
