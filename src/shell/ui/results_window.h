#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace talmiro {

class WindowSequence;

// The results window, the last of every run: the report item by item,
// printing, and saving the report under a name the user gives.
class Form6 : public QWidget {
public:
    explicit Form6(WindowSequence& sequence);

    // Fills the list anew from the report, and the lines the report file
    // lacks (blocks that could not be written) at its end; runs on every
    // activation.  The first time the window shows, a report write that
    // failed during the run is said in a message.
    void Form_Activate();
    // Prints what the list shows.
    void ButonPrint_Click();
    // Writes the lines the report file lacks into it, if it can now; asks
    // for a name until the run's own report is saved under it (or says why
    // there is none to save), says so when the saved report still lacks
    // lines or the report's name held another file, then ends the program.
    // An internal error that stops the save is told, with where the report
    // stays or that it is lost, and the program ends with
    // kInternalErrorStatus.
    void ButonQuit_Click();

    QListWidget* Text = nullptr;
    QPushButton* ButonPrint = nullptr;
    QPushButton* ButonQuit = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class ReportWork;

    // Asks for a name until the report is saved under it or no name can
    // save it; says where it was saved to whoever started the program
    // (DesktopServices::announceSavedReport), and to the user when the
    // saved report lacks the `lacking` lines (not `complete`) or the
    // report's name held another file.  An internal error inside the save
    // ends the asking: the user is told, whoever started the program hears
    // where the report stays (announceKeptReport), if anywhere.  The
    // program's exit status: 0, or kInternalErrorStatus after such a fault.
    int SaveAskingForAName(long lacking, bool complete);

    WindowSequence& sequence_;
    bool saved_ = false;
    bool failureTold_ = false;
    // The list, Print or Quit is at work on the report; Quit may wait out a
    // lease on a file, the window painting meanwhile, and nothing else
    // starts.
    bool busy_ = false;
};

}  // namespace talmiro
