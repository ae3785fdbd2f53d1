#pragma once

#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/progress_surface.h"
#include "disk/monotonic_clock.h"

namespace talmiro {

class WindowSequence;
struct Run;

// Twips (1440 to the inch) to pixels and back at a given logical resolution
// in dots per inch, rounded to the nearest whole value.
int TwipsToPixels(int twips, int dotsPerInch);
int PixelsToTwips(int pixels, int dotsPerInch);

// The surface the core shows its progress on: the caption of the window it
// lies in, and text lines printed down it at positions in twips from its top
// left corner.  A line joins the window's text at once; the window paints,
// and takes its newest caption, when the core hands over to the event loop,
// at most every 30 ms by its clock, however many lines came in between (a
// run prints thousands, and a paint costs far more than a line), and once
// more when the run ends.
class ProgressCanvas : public QWidget, public ProgressSurface {
public:
    explicit ProgressCanvas(QWidget* parent = nullptr);

    // The clock that spaces the hand-overs: the machine's steady clock
    // until another is handed in (the run's, which a test may step).  It
    // must outlive the canvas or be replaced first.
    void UseClock(const MonotonicClock& clock) { clock_ = &clock; }

    void SetCaption(const std::string& caption) override;
    void Clear() override;
    void SetPosition(int xTwips, int yTwips) override;
    void PrintLine(const std::string& text) override;
    int CurrentY() const override { return yTwips_; }
    void DoEvents() override;

    // Shows the caption and paints what the window holds now, without
    // waiting for the event loop: the end of a run, after which no hand-over
    // comes.
    void PaintNow();

    // The height of one printed line, in twips.
    int LineHeightTwips() const;
    // The window's text: the lines printed since it was last cleared.
    struct PrintedLine {
        int xTwips;
        int yTwips;
        QString text;
    };
    const std::vector<PrintedLine>& PrintedLines() const { return lines_; }

    // The shortest time between two hand-overs to the event loop.
    static constexpr std::chrono::milliseconds kEventInterval{30};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowCaption();

    int xTwips_ = 0;
    int yTwips_ = 0;
    std::string caption_;
    bool captionPending_ = false;
    std::vector<PrintedLine> lines_;
    SteadyClock steadyClock_;
    const MonotonicClock* clock_ = &steadyClock_;
    // When the last hand-over that reached the event loop ended; none yet:
    // the first always gets through.
    std::optional<MonotonicClock::TimePoint> handedOver_;
};

// The computation window: it runs the pipeline once, when it is first
// shown, with its whole client area as the progress surface, and then shows
// the results window.
class Form4 : public QWidget {
public:
    explicit Form4(WindowSequence& sequence);
    ~Form4() override;

    // The pipeline, then the results window.
    void Form_Activate();
    bool PipelineStarted() const { return started_; }

    ProgressCanvas* Canvas = nullptr;
    // The work run on activation: the whole pipeline.  Tests put in their
    // own, to drive the window as a run would.
    std::function<void(Run&)> Pipeline;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WindowSequence& sequence_;
    ProgressSurface* previousProgress_ = nullptr;
    bool started_ = false;
};

}  // namespace talmiro
