/*
 * Builds the setting for window tests. ScriptedDesktop hands out DesktopServices whose callbacks
 * log prompts, messages, report paths and program ends into its public fields, and answer input
 * boxes from its queue. WindowSession owns a temporary folder, a run on it and that desktop's
 * services, and creates the window sequence lazily.
 */
#include "window_fixture.h"

#include <QApplication>
#include <QPrinter>
#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace talmiro::testing {

namespace {

void WriteSmallRunDirectory(const std::filesystem::path& dir) {
    WriteFile(dir / "tinytable", "Name logS\nmola 1.5\nmolb 2.25\nmolc 3.75\nmold ?\n");
    std::string names;
    // 470 three-letter names, CRLF-separated: i=469 gives 'b' (469%26=1), 's' (469/26=18), 'a'
    // (469/676=0).
    for (int i = 0; i < 470; ++i) {
        names += static_cast<char>('a' + i % 26);
        names += static_cast<char>('a' + (i / 26) % 26);
        names += static_cast<char>('a' + i / 676);
        names += "\r\n";
    }
    WriteFile(dir / "descript.txt", names);
    for (const char* molecule : {"mola", "molb", "molc", "mold"})
        WriteFile(dir / (std::string(molecule) + ".out"),
                  std::string(14, '\n') + "PM7 CALCULATION RESULTS\n          == MOPAC DONE ==\n");
    WriteFile(dir / "notes.txt", "not a table\n");
    WriteFile(dir / ".hidden", "not a table\n");
    std::filesystem::create_directory(dir / "subfolder");
}

}  // namespace

std::unique_ptr<QPrinter> PdfPrinter(const QString& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

DesktopServices ScriptedDesktop::Services() {
    DesktopServices services;
    services.askText = [this](QWidget*, const QString& prompt, const QString& title,
                              const QString& defaultText) -> std::optional<QString> {
        questions.push_back({prompt, title, defaultText});
        // Running out of scripted answers aborts the test rather than reading an empty deque.
        if (answers.empty()) qFatal("the input box was shown more often than the test expects");
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    };
    services.tell = [this](QWidget*, const QString&, const QString& text) {
        messages.push_back(text);
    };
    services.makePrinter = [this]() -> std::unique_ptr<QPrinter> {
        // An empty pdfPath yields a null printer, the no-printer case.
        if (pdfPath.isEmpty()) return nullptr;
        return PdfPrinter(pdfPath);
    };
    services.announceSavedReport = [this](const std::string& path) {
        savedReports.push_back(path);
    };
    services.announceKeptReport = [this](const std::string& path) { keptReports.push_back(path); };
    services.endProgram = [this](int status) {
        ++endCount;
        endStatus = status;
    };
    return services;
}

WindowSession::WindowSession(Directory directory)
    : run(MakeRun(dir.Path())), services(desktop.Services()) {
    // The files are written after the run is made on the folder.
    if (directory == kSmallRunDirectory) WriteSmallRunDirectory(dir.Path());
}

WindowSequence& WindowSession::Sequence() {
    // The sequence is made on the first call with whatever run and services the session holds
    // then.
    if (!sequence_) sequence_ = std::make_unique<WindowSequence>(*run, services);
    return *sequence_;
}

std::vector<QWidget*> VisibleWindows() {
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->objectName().startsWith("Form"))
            windows.push_back(widget);
    return windows;
}

}  // namespace talmiro::testing
