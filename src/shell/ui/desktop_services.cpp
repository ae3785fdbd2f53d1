/*
 * Gives the program its real desktop services: an input box that reports a cancel as no answer,
 * the default printer or else the first installed one, report-path lines written to the standard
 * output and flushed at once, a warning box for messages, and leaving the event loop with a
 * status. SystemDesktopServices gathers these into one DesktopServices value that tests replace
 * field by field.
 */
#include "shell/ui/desktop_services.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <clocale>
#include <cstdio>
#include <string>

namespace talmiro {

std::optional<QString> AskTextWithInputBox(QWidget* parent, const QString& prompt,
                                           const QString& title, const QString& defaultText) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setInputMode(QInputDialog::TextInput);
    // Escape, Cancel or the close button gives std::nullopt; an accepted empty text stays an empty
    // string, which callers tell apart from a cancel.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::unique_ptr<QPrinter> SystemPrinter() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer set, the first available one is used; nullptr comes only when none
    // is installed at all.
    if (info.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty()) return nullptr;
        info = printers.first();
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

namespace {

// `label` and the path as one line that printf's %b gives back byte for
// byte.
std::string PathLine(const char* label, const std::string& path) {
    std::string line = label;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            line += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            line += "\\0";
            line += static_cast<char>('0' + (byte >> 6));
            line += static_cast<char>('0' + ((byte >> 3) & 7));
            line += static_cast<char>('0' + (byte & 7));
        } else {
            // Bytes of 0x80 and above pass unchanged, so a UTF-8 path keeps its multibyte
            // characters.
            line += c;
        }
    }
    return line + "\n";
}

// Flushed at once: a message may still wait for the user, and a program
// killed meanwhile would take a line still in its buffer with it.
void SayOnStandardOutput(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

std::string SavedReportLine(const std::string& path) {
    return PathLine("Report saved: ", path);
}

std::string KeptReportLine(const std::string& path) {
    return PathLine("Report kept: ", path);
}

DesktopServices SystemDesktopServices() {
    DesktopServices services;
    services.askText = AskTextWithInputBox;
    services.tell = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text);
    };
    services.makePrinter = SystemPrinter;
    services.announceSavedReport = [](const std::string& path) {
        SayOnStandardOutput(SavedReportLine(path));
    };
    services.announceKeptReport = [](const std::string& path) {
        SayOnStandardOutput(KeptReportLine(path));
    };
    services.endProgram = [](int status) { QCoreApplication::exit(status); };
    return services;
}

void UseLocaleFreeNumbers() {
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

}  // namespace talmiro
