#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "shell/ui/desktop_services.h"

namespace talmiro {

struct Run;

// The order of the program's windows: the table window, the options window,
// the computation window and the results window, one at a time.  Each move
// disables and hides the window on screen, shows the next one and unloads
// the one it left, so exactly one window of the program is open and takes
// input.
class WindowSequence {
public:
    WindowSequence(Run& run, DesktopServices services);
    ~WindowSequence();
    WindowSequence(const WindowSequence&) = delete;
    WindowSequence& operator=(const WindowSequence&) = delete;

    // Shows the table window, the program's first.
    void Start();
    void ShowOptionsWindow();
    void ShowComputationWindow();
    void ShowResultsWindow();

    Run& run() { return run_; }
    const DesktopServices& services() const { return services_; }
    // The window on screen (nullptr before Start).
    QWidget* CurrentWindow() const { return current_; }

private:
    void MoveTo(QWidget* next);

    Run& run_;
    DesktopServices services_;
    QPointer<QWidget> current_;
    // Every window made, so none outlives the sequence it refers to.
    std::vector<QPointer<QWidget>> made_;
};

}  // namespace talmiro
