#include "shell/ui/results_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <string>
#include <vector>

#include "common/progress_surface.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/report_saving.h"
#include "shell/ui/desktop_services.h"
#include "shell/ui/report_printing.h"
#include "shell/ui/window_fonts.h"
#include "shell/ui/window_sequence.h"

namespace talmiro {

namespace {

const char* const kSavePrompt =
    "The program will save the results.  Give a name please to the saved file.";
const char* const kSaveTitle = "*.rez file name";
const char* const kFaultTitle = "Internal error";

// Hands the window its events while the report is waited for: it paints
// and hears clicks and keys, which the handlers then leave alone.
class EventsOnly final : public NullProgress {
public:
    void DoEvents() override { QCoreApplication::processEvents(); }
};

}  // namespace

// The list, Print and Quit each work on the report inside one of these.
// Quit may wait: when the run could make no report, its kept lines make it
// at Quit, replacing what holds the name once this process may write it,
// and a lease on that file is waited for by the run's clock, the window
// getting its events between the tries instead of freezing for as long as
// the holder keeps it.  Meanwhile no handler starts anything: a second
// Print or Quit inside the first, or a list read anew, would reach the
// report inside the wait.  What it changes, it gives back as it found it.
class Form6::ReportWork {
public:
    explicit ReportWork(Form6& window)
        : window_(window),
          run_(window.sequence_.run()),
          progressBefore_(run_.Progress),
          busyBefore_(window.busy_) {
        window_.busy_ = true;
        run_.Progress = &events_;
    }
    ~ReportWork() {
        run_.Progress = progressBefore_;
        window_.busy_ = busyBefore_;
    }
    ReportWork(const ReportWork&) = delete;
    ReportWork& operator=(const ReportWork&) = delete;

private:
    Form6& window_;
    Run& run_;
    ProgressSurface* progressBefore_;
    bool busyBefore_;
    EventsOnly events_;
};

Form6::Form6(WindowSequence& sequence) : sequence_(sequence) {
    setObjectName("Form6");
    setWindowTitle("Results ...");
    setFont(SansSerifFont());

    Text = new QListWidget(this);
    Text->setObjectName("Text");
    Text->setMinimumSize(620, 420);
    ButonPrint = new QPushButton("Print", this);
    ButonPrint->setObjectName("ButonPrint");
    ButonPrint->setFixedWidth(90);
    ButonQuit = new QPushButton("Quit", this);
    ButonQuit->setObjectName("ButonQuit");
    ButonQuit->setFixedWidth(90);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButonPrint);
    buttons->addSpacing(24);
    buttons->addWidget(ButonQuit);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(Text);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    connect(ButonPrint, &QPushButton::clicked, this, [this] { ButonPrint_Click(); });
    connect(ButonQuit, &QPushButton::clicked, this, [this] { ButonQuit_Click(); });
    // The buttons keep their plain captions; Alt with their first letters
    // presses them from the keyboard.
    auto* printKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_P), this);
    connect(printKey, &QShortcut::activated, ButonPrint, &QPushButton::click);
    auto* quitKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Q), this);
    connect(quitKey, &QShortcut::activated, ButonQuit, &QPushButton::click);
    Text->setFocus();
}

void Form6::Form_Activate() {
    if (busy_) return;
    const ReportWork work(*this);
    std::vector<std::string> items;
    // The run's own report is read through the descriptor that wrote it, so
    // a list once filled is kept when even that fails.  A report never made
    // still has the lines it could not take to show.
    if (!ReadReportItems(sequence_.run(), items) && Text->count() > 0) return;
    Text->clear();
    for (const std::string& item : items) Text->addItem(QString::fromStdString(item));
}

bool Form6::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return QWidget::event(event);
}

void Form6::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Form_Activate();
    const std::string failure = ReportFailureMessage(sequence_.run());
    if (failureTold_ || failure.empty()) return;
    failureTold_ = true;
    // Told once the window is on screen, so the message stands over it.
    const QString text = QString::fromStdString(failure);
    QTimer::singleShot(0, this, [this, text] { sequence_.services().tell(this, "Report", text); });
}

void Form6::ButonPrint_Click() {
    if (busy_) return;
    const ReportWork work(*this);
    const DesktopServices& services = sequence_.services();
    std::vector<std::string> items;
    if (!ReadReportItems(sequence_.run(), items)) {
        services.tell(
            this, "Print",
            QString("The report %1 cannot be read, so nothing was printed.").arg(kReportFileName));
        return;
    }
    std::unique_ptr<QPrinter> printer = services.makePrinter();
    if (!printer) {
        services.tell(this, "Print", "No printer is installed, so the report was not printed.");
        return;
    }
    if (!PrintReportItems(*printer, items).printed)
        services.tell(this, "Print", "The printer could not print the report.");
}

void Form6::ButonQuit_Click() {
    if (saved_ || busy_) return;
    const ReportWork work(*this);
    Run& run = sequence_.run();
    const DesktopServices& services = sequence_.services();
    // The lines the report file lacks go into it now if they can, so the
    // saved report holds what the list shows.
    const long lacking = run.UnwrittenReport.Count();
    const bool complete = WriteUnwrittenReportLines(run);
    const std::string nothing = NothingToSaveMessage(run);
    // A name is asked for only when there is a report to save.
    int status = 0;
    if (nothing.empty())
        status = SaveAskingForAName(lacking, complete);
    else
        services.tell(this, kSaveTitle, QString::fromStdString(nothing));
    saved_ = true;
    services.endProgram(status);
}

int Form6::SaveAskingForAName(long lacking, bool complete) {
    Run& run = sequence_.run();
    const DesktopServices& services = sequence_.services();
    for (;;) {
        // A name taken meanwhile, even by the user's own last answer, is
        // never proposed: Enter must save the report.
        const QString proposal = QString::fromStdString(ProposedReportName(run));
        std::optional<QString> answer = services.askText(this, kSavePrompt, kSaveTitle, proposal);
        // Cancel and an empty answer bring the box back: the report is
        // never left unsaved.
        if (!answer || answer->isEmpty()) continue;
        const std::string name = QFile::encodeName(*answer).toStdString();
        ReportRenameResult result = RenameReport(run, name);
        if (result.renamed) {
            // Said first, so that whoever started the program learns of the
            // saved file even when the program is killed at a message.
            services.announceSavedReport(run.PathOf(name).string());
            std::string said = result.note;
            if (!complete)
                said += (said.empty() ? "" : " ") +
                        SavedWithoutLinesMessage(answer->toStdString(), lacking);
            if (!said.empty()) services.tell(this, kSaveTitle, QString::fromStdString(said));
            return 0;
        }
        if (result.faulted) {
            // The same fault may come at every answer: the program ends,
            // its report where the box says.  Said first, as a saved
            // report is.
            if (result.reportKept)
                services.announceKeptReport(run.PathOf(kReportFileName).string());
            services.tell(this, kFaultTitle, QString::fromStdString(result.reason));
            return kInternalErrorStatus;
        }
        services.tell(this, kSaveTitle, QString::fromStdString(result.reason));
        // Without a report no name can save it; asking on would hold the
        // user in the box for ever.
        if (result.reportMissing) return 0;
    }
}

void Form6::closeEvent(QCloseEvent* event) {
    if (saved_) {
        event->accept();
        return;
    }
    // The title bar's close saves the report like Quit does.
    event->ignore();
    ButonQuit_Click();
}

}  // namespace talmiro
