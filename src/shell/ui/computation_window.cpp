#include "shell/ui/computation_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "common/run_state.h"
#include "shell/pipeline.h"
#include "shell/ui/window_fonts.h"
#include "shell/ui/window_sequence.h"

namespace talmiro {

namespace {

constexpr int kTwipsPerInch = 1440;
// The window's client area, in twips: the molecule loops clear it once the
// print position has passed 8600, so one more line must still fit below.
constexpr int kWidthTwips = 10800;
constexpr int kHeightTwips = 9400;

}  // namespace

int TwipsToPixels(int twips, int dotsPerInch) {
    return static_cast<int>(std::lround(static_cast<double>(twips) * dotsPerInch / kTwipsPerInch));
}

int PixelsToTwips(int pixels, int dotsPerInch) {
    if (dotsPerInch <= 0) return 0;
    return static_cast<int>(std::lround(static_cast<double>(pixels) * kTwipsPerInch / dotsPerInch));
}

Form4::Form4(WindowSequence& sequence) : Pipeline(RunPipeline), sequence_(sequence) {
    setObjectName("Form4");
    setWindowTitle("Computation of descriptors ...");
    setFont(SansSerifFont());
    Canvas = new ProgressCanvas(this);
    Canvas->setObjectName("Canvas");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Canvas);
    setFixedSize(TwipsToPixels(kWidthTwips, logicalDpiX()),
                 TwipsToPixels(kHeightTwips, logicalDpiY()));
}

Form4::~Form4() {
    Run& run = sequence_.run();
    if (run.Progress == Canvas) run.Progress = previousProgress_;
}

void Form4::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The pipeline starts once the window is on screen, from the event loop,
    // so the window that showed this one has finished its click.
    if (!started_) QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void Form4::Form_Activate() {
    if (started_) return;
    started_ = true;
    Run& run = sequence_.run();
    previousProgress_ = run.Progress;
    run.Progress = Canvas;
    Canvas->UseClock(*run.Monotonic);
    QCoreApplication::processEvents();
    Pipeline(run);
    // The last lines are on screen before the results window takes over.
    Canvas->PaintNow();
    run.Progress = previousProgress_;
    sequence_.ShowResultsWindow();
}

void Form4::closeEvent(QCloseEvent* event) {
    // The pipeline cannot be stopped half-way, and the results window follows
    // it by itself: a close request is ignored.
    event->ignore();
}

ProgressCanvas::ProgressCanvas(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void ProgressCanvas::SetCaption(const std::string& caption) {
    // Steps count their progress in the caption hundreds of times a run; the
    // window system hears of the newest at the next hand-over, like the lines.
    caption_ = caption;
    captionPending_ = true;
}

void ProgressCanvas::ShowCaption() {
    if (!captionPending_) return;
    captionPending_ = false;
    window()->setWindowTitle(QString::fromStdString(caption_));
}

void ProgressCanvas::Clear() {
    lines_.clear();
    xTwips_ = 0;
    yTwips_ = 0;
    update();
}

void ProgressCanvas::SetPosition(int xTwips, int yTwips) {
    xTwips_ = xTwips;
    yTwips_ = yTwips;
}

int ProgressCanvas::LineHeightTwips() const {
    return PixelsToTwips(fontMetrics().height(), logicalDpiY());
}

void ProgressCanvas::PrintLine(const std::string& text) {
    lines_.push_back({xTwips_, yTwips_, QString::fromStdString(text)});
    const int top = TwipsToPixels(yTwips_, logicalDpiY());
    xTwips_ = 0;
    yTwips_ += LineHeightTwips();
    // Qt gathers the changed parts and paints them at the next hand-over.
    update(0, top, width(), fontMetrics().height() + 1);
}

void ProgressCanvas::PaintNow() {
    ShowCaption();
    if (isVisible()) repaint();
}

void ProgressCanvas::DoEvents() {
    // The core hands over very often (every correlation); a repaint every
    // 30 ms looks the same to the user and costs next to nothing.
    if (handedOver_ && clock_->Now() - *handedOver_ < kEventInterval) return;
    ShowCaption();
    QCoreApplication::processEvents();
    handedOver_ = clock_->Now();
}

void ProgressCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setFont(font());
    const int ascent = fontMetrics().ascent();
    const int lineHeight = fontMetrics().height();
    const QRect dirty = event->rect();
    for (const PrintedLine& line : lines_) {
        const int top = TwipsToPixels(line.yTwips, logicalDpiY());
        if (top > dirty.bottom() || top + lineHeight < dirty.top()) continue;
        painter.drawText(TwipsToPixels(line.xTwips, logicalDpiX()), top + ascent, line.text);
    }
}

}  // namespace talmiro
