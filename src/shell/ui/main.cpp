// TALMIRO: the desktop program.  It works in the current directory, where
// every file of a run is opened by its bare name.
#include <QApplication>
#include <csignal>
#include <memory>

#include "common/run_state.h"
#include "shell/ui/desktop_services.h"
#include "shell/ui/window_sequence.h"

int main(int argc, char** argv) {
    // The line that names the saved report goes to whoever reads the
    // standard output; a reader gone by then must not end the program
    // between the save and its message: the write fails, and is let go.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    talmiro::UseLocaleFreeNumbers();

    auto run = std::make_unique<talmiro::Run>();
    run->Directory = ".";
    talmiro::WindowSequence sequence(*run, talmiro::SystemDesktopServices());
    sequence.Start();
    return app.exec();
}
