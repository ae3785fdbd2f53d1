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
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::unique_ptr<QPrinter> SystemPrinter() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (printers.isEmpty()) return nullptr;
        info = printers.first();
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

std::string SavedReportLine(const std::string& path) {
    std::string line = "Report saved: ";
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
            line += c;
        }
    }
    return line + "\n";
}

DesktopServices SystemDesktopServices() {
    DesktopServices services;
    services.askText = AskTextWithInputBox;
    services.tell = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text);
    };
    services.makePrinter = SystemPrinter;
    services.announceSavedReport = [](const std::string& path) {
        // Flushed at once: a message may still wait for the user, and a
        // program killed meanwhile would take a line still in its buffer
        // with it.
        std::fputs(SavedReportLine(path).c_str(), stdout);
        std::fflush(stdout);
    };
    services.endProgram = [] { QCoreApplication::exit(0); };
    return services;
}

void UseLocaleFreeNumbers() {
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

}  // namespace talmiro
