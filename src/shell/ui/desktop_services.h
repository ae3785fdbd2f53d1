#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPrinter;
class QWidget;

namespace talmiro {

// What the windows ask of the desktop beyond their own controls: the input
// box, a message, the system printer, the word to whoever started the
// program of where the report was saved (or kept, after an internal error),
// and the end of the program.  The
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
    // Says where Quit saved the report: its path as the program opened it
    // (relative to the working folder unless the answer was absolute).  A
    // script that started the program (scripts/run) names the saved report
    // by this alone: a name that merely appeared in the folder meanwhile
    // may be another program's file.
    std::function<void(const std::string& path)> announceSavedReport;
    // Says where the report stays when an internal error stopped Quit's
    // save: "rezultat.rez" in the working folder, as the program opened it.
    std::function<void(const std::string& path)> announceKeptReport;
    // Ends the program with `status`: 0 once Quit is done, or
    // kInternalErrorStatus (common/report_file.h) once an internal error
    // that stopped Quit's save is told.
    std::function<void(int status)> endProgram;
};

// The real services: QInputDialog (Enter accepts), QMessageBox, the
// system's default printer, SavedReportLine and KeptReportLine on the
// standard output, and leaving the event loop with the status.
DesktopServices SystemDesktopServices();

// The line that tells where the report was saved: "Report saved: ", the
// path, and a line end.  A path may hold any byte but NUL, a line end too,
// so a backslash in it is written "\\" and a control character "\0" and its
// three octal digits ("\0012" for a line end): the line stays one line, and
// the shell's `printf '%b'` gives the path back byte for byte.
std::string SavedReportLine(const std::string& path);
// The same for where the report stays after an internal error stopped
// Quit's save: "Report kept: ", the path written as above, a line end.
std::string KeptReportLine(const std::string& path);

std::optional<QString> AskTextWithInputBox(QWidget* parent, const QString& prompt,
                                           const QString& title, const QString& defaultText);
std::unique_ptr<QPrinter> SystemPrinter();

// Qt puts the user's locale into the C library when the application starts;
// every number text of the program uses "." whatever the locale, so numeric
// formatting goes back to the C locale for the C library and for Qt.
void UseLocaleFreeNumbers();

}  // namespace talmiro
