#include "shell/ui/window_sequence.h"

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
    if (left) left->hide();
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
