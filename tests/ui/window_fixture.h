#pragma once

#include <QString>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/ui/desktop_services.h"

namespace talmiro::testing {

// A small working directory for a whole run: the table "tinytable" (three
// calibration molecules and one to predict), "descript.txt" with 470
// three-letter names, an output per molecule that holds only the end marker,
// and files the table list must not offer.
void WriteSmallRunDirectory(const std::filesystem::path& dir);

// Desktop services that record what the windows ask and answer from a
// script: each input box takes the next scripted answer (std::nullopt for
// Cancel); messages are kept, and ending the program is counted.
class ScriptedDesktop {
public:
    struct Question {
        QString prompt, title, defaultText;
    };

    DesktopServices Services();

    std::deque<std::optional<QString>> answers;
    std::vector<Question> questions;
    std::vector<QString> messages;
    int endCount = 0;
    // Where printing goes; empty: no printer is installed.
    QString pdfPath;
};

// The program's windows that are on screen.
std::vector<QWidget*> VisibleWindows();

}  // namespace talmiro::testing
