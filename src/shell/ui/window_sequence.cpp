#include "shell/ui/window_sequence.h"

#include <QGuiApplication>

#include "common/run_state.h"
#include "shell/ui/computation_window.h"
#include "shell/ui/options_window.h"
#include "shell/ui/results_window.h"
#include "shell/ui/table_window.h"

namespace talmiro {

WindowSequence::WindowSequence(Run& run, DesktopServices services)
    : run_(run), services_(std::move(services)) {}

WindowSequence::~WindowSequence() {
    for (QPointer<QWidget>& window : made_) delete window.data();
}

void WindowSequence::Start() {
    // The window system shows the application's display name in place of an
    // empty caption, or its name ("talmiro") when no display name is set.
    // Set to the empty text, it leaves an empty caption empty (the table
    // window's, once a table is chosen) and adds nothing to the others.
    QGuiApplication::setApplicationDisplayName(QString(""));
    MoveTo(new Form2(*this));
}
void WindowSequence::ShowOptionsWindow() {
    MoveTo(new Form3(*this));
}
void WindowSequence::ShowComputationWindow() {
    MoveTo(new Form4(*this));
}
void WindowSequence::ShowResultsWindow() {
    MoveTo(new Form6(*this));
}

void WindowSequence::MoveTo(QWidget* next) {
    QPointer<QWidget> left = current_;
    // The window left lives on, hidden, until the event loop deletes it; a
    // key or click still queued for it must not act any more (its OK would
    // start the run again, or a second one during the run's hand-overs to
    // the event loop, under the threads that read the run's tables).
    if (left) {
        left->hide();
        left->setEnabled(false);
    }
    current_ = next;
    made_.emplace_back(next);
    next->show();
    // The next window takes the keyboard, so a run can be walked with keys
    // alone even where no window manager hands the focus over.
    next->raise();
    next->activateWindow();
    if (left) left->deleteLater();
}

}  // namespace talmiro
