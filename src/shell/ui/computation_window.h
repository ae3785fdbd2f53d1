#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "common/progress_surface.h"

namespace talmiro {

class WindowSequence;

// Twips (1440 to the inch) to pixels and back at a given logical resolution
// in dots per inch, rounded to the nearest whole value.
int TwipsToPixels(int twips, int dotsPerInch);
int PixelsToTwips(int pixels, int dotsPerInch);

// The surface the core shows its progress on: the caption of the window it
// lies in, and text lines printed down it at positions in twips from its top
// left corner.  Lines are painted at once, since the caller keeps the event
// loop waiting; the loop itself gets control at most every 30 ms.
class ProgressCanvas : public QWidget, public ProgressSurface {
public:
    explicit ProgressCanvas(QWidget* parent = nullptr);

    void SetCaption(const std::string& caption) override;
    void Clear() override;
    void SetPosition(int xTwips, int yTwips) override;
    void PrintLine(const std::string& text) override;
    int CurrentY() const override { return yTwips_; }
    void DoEvents() override;

    // The height of one printed line, in twips.
    int LineHeightTwips() const;
    struct PrintedLine {
        int xTwips;
        int yTwips;
        QString text;
    };
    const std::vector<PrintedLine>& PrintedLines() const { return lines_; }

    // The shortest time between two hand-overs to the event loop.
    static constexpr int kEventIntervalMs = 30;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int xTwips_ = 0;
    int yTwips_ = 0;
    std::vector<PrintedLine> lines_;
    QElapsedTimer sinceEvents_;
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

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WindowSequence& sequence_;
    ProgressSurface* previousProgress_ = nullptr;
    bool started_ = false;
};

}  // namespace talmiro
