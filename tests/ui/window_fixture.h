#pragma once

#include <QString>
#include <QWidget>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "shell/ui/desktop_services.h"
#include "shell/ui/window_sequence.h"
#include "support/test_files.h"

namespace talmiro::testing {

// A printer that prints into the PDF file at path.
std::unique_ptr<QPrinter> PdfPrinter(const QString& path);

// Desktop services that record what the windows ask and answer from a
// script: each input box takes the next scripted answer (std::nullopt for
// Cancel); messages and the paths said of a saved or kept report are kept,
// and ending the program is counted, with the last status it was given.
class ScriptedDesktop {
public:
    struct Question {
        QString prompt, title, defaultText;
    };

    DesktopServices Services();

    std::deque<std::optional<QString>> answers;
    std::vector<Question> questions;
    std::vector<QString> messages;
    std::vector<std::string> savedReports;
    std::vector<std::string> keptReports;
    int endCount = 0;
    int endStatus = -1;
    // Where printing goes; empty: no printer is installed.
    QString pdfPath;
};

// Where a window test starts: a working directory of its own, a run on it
// and a scripted desktop.  The small run directory holds the table
// "tinytable" (three calibration molecules and one to predict),
// "descript.txt" with 470 three-letter names, an output per molecule that
// the pre-check passes and the first pass refuses (the method line of PM7
// where the layout read has its method line, then the end marker), and
// files the table list must not offer.  The
// window sequence over them is made at its first use, so a test may first
// give the run another folder or change the services.
class WindowSession {
public:
    enum Directory { kEmptyDirectory, kSmallRunDirectory };
    explicit WindowSession(Directory directory = kEmptyDirectory);

    WindowSequence& Sequence();
    // The sequence's window on screen, if it is a Window.
    template <typename Window>
    Window* Current() {
        return dynamic_cast<Window*>(Sequence().CurrentWindow());
    }

    TempDir dir;
    std::unique_ptr<Run> run;
    ScriptedDesktop desktop;
    // What the sequence is made with: the desktop's services.
    DesktopServices services;

private:
    std::unique_ptr<WindowSequence> sequence_;
};

// The program's windows that are on screen.
std::vector<QWidget*> VisibleWindows();

}  // namespace talmiro::testing
