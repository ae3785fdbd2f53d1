#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace talmiro {

// What the windows ask of the desktop beyond their own controls: the input
// box, a message, the system printer and the end of the program.  The
// program uses the real ones; tests put in their own so that no modal box
// waits for a user and printing goes to a file.
struct DesktopServices {
    // An input box; std::nullopt when it is cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& prompt,
                                         const QString& title, const QString& defaultText)>
        askText;
    // A message the user must acknowledge.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> tell;
    // The printer to print on; nullptr when no printer is installed.
    std::function<std::unique_ptr<QPrinter>()> makePrinter;
    // Ends the program once the report is saved.
    std::function<void()> endProgram;
};

// The real services: QInputDialog (Enter accepts), QMessageBox, the
// system's default printer, and leaving the event loop.
DesktopServices SystemDesktopServices();

std::optional<QString> AskTextWithInputBox(QWidget* parent, const QString& prompt,
                                           const QString& title, const QString& defaultText);
std::unique_ptr<QPrinter> SystemPrinter();

// Qt puts the user's locale into the C library when the application starts;
// every number text of the program uses "." whatever the locale, so numeric
// formatting goes back to the C locale for the C library and for Qt.
void UseLocaleFreeNumbers();

}  // namespace talmiro
