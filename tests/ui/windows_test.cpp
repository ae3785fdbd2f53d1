// The four windows and their sequence, driven as a user would: mouse clicks
// and keys on the offscreen platform.
#include <zlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>

#include "common/input_items.h"
#include "disk/regular_file.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/ui/computation_window.h"
#include "shell/ui/desktop_services.h"
#include "shell/ui/options_window.h"
#include "shell/ui/report_printing.h"
#include "shell/ui/results_window.h"
#include "shell/ui/table_window.h"
#include "shell/ui/window_sequence.h"
#include "support/report_lines.h"
#include "support/stepped_clock.h"
#include "support/test_files.h"
#include "support/whole_run.h"
#include "window_fixture.h"

using namespace talmiro;
using talmiro::testing::ReadCrLfLines;
using talmiro::testing::ReadFile;
using talmiro::testing::ScriptedDesktop;
using talmiro::testing::SteppedClock;
using talmiro::testing::VisibleWindows;
using talmiro::testing::WindowSession;
using talmiro::testing::WriteFile;

namespace {

QStringList ListEntries(const QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
}

// Report lines as the results list shows them.
QStringList Items(const std::vector<std::string>& lines) {
    QStringList items;
    for (const std::string& item : testing::ListedItems(lines))
        items << QString::fromStdString(item);
    return items;
}

// The report's header as the results list shows it, for a run on table.
QStringList HeaderItems(const std::string& table) {
    return Items(testing::ReportHeader(table));
}

QPoint CentreOfRow(QListWidget* list, int row) {
    return list->visualItemRect(list->item(row)).center();
}

// A click on a check box's square, where a user clicks it.
void ClickCheck(QCheckBox* check) {
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
}

// With TALMIRO_SCREENSHOTS naming a folder, the whole-run tests leave a
// picture of every window there, to look at the layout.
void SaveScreenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("TALMIRO_SCREENSHOTS");
    if (!folder.isEmpty()) window->grab().save(folder + "/" + name + ".png");
}

// The text-showing operators ("BT" ... "ET" blocks) in the page contents of
// a PDF file, whose streams Qt compresses with zlib.
int CountPdfTextBlocks(const QByteArray& pdf) {
    int blocks = 0;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        at += 7;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0) break;
        QByteArray packed = pdf.mid(at, end - at);
        std::vector<unsigned char> out(1 << 22);
        uLongf outLength = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &outLength, reinterpret_cast<const Bytef*>(packed.constData()),
                       static_cast<uLong>(packed.size())) != Z_OK)
            continue;  // fonts and images, or a stream that is not compressed
        const QByteArray content(reinterpret_cast<const char*>(out.data()),
                                 static_cast<qsizetype>(outLength));
        for (const QByteArray& line : content.split('\n'))
            if (line.trimmed() == "BT") ++blocks;
        at = end;
    }
    return blocks;
}

int CountPdfPages(const QByteArray& pdf) {
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                            pdf.count("/Type /Page/") + pdf.count("/Type /Page "));
}

// Counts the paint events of the widget it watches.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// What the screen shows of a widget: the part of its window's pixels the
// window system holds, as last painted.
QImage OnScreen(QWidget& widget) {
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    return widget.screen()
        ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the widget shows when it is painted afresh from what it holds now.
QImage Rendered(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Lets the event loop run until done() or for 100 passes; returns done().
// What the tests wait for here (a window shown or activated, a call queued
// for the event loop, a whole small run started from it) is in the queue
// within the first few passes on the offscreen platform, however long the
// machine takes for each.
template <typename Done>
bool ProcessEventsUntil(Done done) {
    for (int pass = 0; pass < 100 && !done(); ++pass) {
        QCoreApplication::processEvents();
        // Windows the sequence has left are deleted here, as the program's
        // own event loop deletes them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

bool IsExposed(QWidget* widget) {
    const QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    return window && window->isExposed();
}

bool IsActive(QWidget* widget) {
    const QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    return window && window->isActive();
}

// Presses `key` in the modal box that the code under test opens next, as
// soon as the box is up and has the focus: a timer of no interval looks
// for it each time an event loop runs, the box's own included, so no delay
// guesses when that is.  The box must open while the returned timer lives.
std::unique_ptr<QTimer> PressInTheNextModalBox(Qt::Key key) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(0);
    QTimer* looking = timer.get();
    QObject::connect(looking, &QTimer::timeout, [looking, key] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !IsActive(box) || !box->focusWidget()) return;
        looking->stop();
        QTest::keyClick(box->focusWidget(), key);
    });
    timer->start();
    return timer;
}

}  // namespace

class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void tableWindowListsTheFilesWithoutExtension();
    void aClickChoosesTheTableAndEmptiesTheCaption();
    void theArrowKeysChooseLikeAClick();
    void aRefusedTableGoesStraightToTheResults();
    void aReportThatCannotBeCreatedIsToldOnceInTheResults();

    void optionsWindowStartsWithTheDefaults();
    void check3ShowsTheRangeAndClearsTheThreeDimensionalOptions();
    void check3FollowsTheUsersClickOnly();
    void optionsOkStoresTheOptions();
    void aWindowLeftTakesNoMoreInput();

    void twipsFollowTheLogicalResolution();
    void progressLinesAreShownAtTheNextHandOver();
    void aBurstOfTenThousandLinesKeepsEveryLineAndEndsOnTheLast();
    void theComputationWindowHoldsTheLoopsPage();
    void handOversAreSpacedButEventsStillArrive();
    void theComputationWindowSpacesItsHandOversByTheRunsClock();
    void theComputationWindowIgnoresClosing();

    void resultsListShowsTheReportItemByItem();
    void resultsListIsReloadedOnActivation();
    void anotherFileAtTheReportsNameIsNeitherListedPrintedNorSaved();
    void printingTwoHundredLinesGivesTwoHundredLines();
    void withoutPrinterAMessageSaysSo();
    void theSaveLoopAsksUntilTheReportIsSaved();
    void eachAskProposesANameFreeAtThatAsk();
    void theWindowGetsItsEventsWhileQuitsFlushWaits();
    void closingTheResultsWindowSavesLikeQuit();
    void withoutAReportQuitSaysSoAndEnds();
    void quitSaysWhereItSavedTheReportAndNowhereElse();
    void aFaultInsideQuitsSaveIsToldAndEndsWithTheInternalErrorStatus();
    void theSavedReportsLineIsOneLineTheShellReadsBack();
    void theInputBoxAnswersEnterAndEscape();
    void theLinesTheReportCouldNotTakeAreListedPrintedAndSaved();
    void aReportTheRunCouldNotMakeIsMadeAndSavedAtQuit();
    void quitWaitsOutALeaseWithTheWindowAnsweringAndStartingNothing();

    void aWholeRunByMouse();
    void aWholeRunByKeyboard();
};

namespace {
// The offscreen platform cannot raise windows or pass size hints on; its
// notes about that say nothing about the program.
QtMessageHandler qtHandler = nullptr;
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith("This plugin does not support")) return;
    qtHandler(type, context, text);
}
}  // namespace

void WindowsTest::initTestCase() {
    qtHandler = qInstallMessageHandler(QuietOffscreenNotes);
    UseLocaleFreeNumbers();
}

void WindowsTest::tableWindowListsTheFilesWithoutExtension() {
    WindowSession session(WindowSession::kSmallRunDirectory);
    WriteFile(session.dir / "Zeta", "x\n");
    WriteFile(session.dir / "alpha", "x\n");
    session.Sequence().Start();
    auto* form2 = session.Current<Form2>();
    QVERIFY(form2);

    QCOMPARE(form2->windowTitle(), QString("Click to select a QSPR table"));
    QCOMPARE(form2->Label2->text(), QString("QSPR tables"));
    // Sorted by name; no extension, no hidden file, no folder.
    QCOMPARE(ListEntries(form2->Listfile), (QStringList{"Zeta", "alpha", "tinytable"}));
    QVERIFY(form2->Listfile->currentItem() == nullptr);
    QVERIFY(!form2->Label1->isVisible());
    QVERIFY(!form2->ButonOK->isVisible());
    QCOMPARE(form2->Label1->text(),
             QString("     TALMIRO can compute whole") + QString(9, ' ') +
                 "molecule and 3D descriptors, sums," + QString(6, ' ') +
                 "products and parabolics of these" + QString(7, ' ') +
                 "descriptors, molecular fragments' descriptors and descriptors useful in" +
                 QString(11, ' ') + "similarity computation.");
    QCOMPARE(form2->ButonOK->text(), QString("OK"));
    QCOMPARE(VisibleWindows().size(), std::size_t{1});
}

void WindowsTest::aClickChoosesTheTableAndEmptiesTheCaption() {
    WindowSession session(WindowSession::kSmallRunDirectory);
    WriteFile(session.dir / "other", "x\n");
    session.Sequence().Start();
    auto* form2 = session.Current<Form2>();
    QVERIFY(ProcessEventsUntil([&] { return IsExposed(form2); }));

    QTest::mouseClick(form2->Listfile->viewport(), Qt::LeftButton, {},
                      CentreOfRow(form2->Listfile, 1));
    QCOMPARE(session.run->TableFileName, std::string("tinytable"));
    QCOMPARE(form2->windowTitle(), QString(""));
    // What the window system is given: the null caption and an empty display
    // name, which it shows as an empty caption (an empty text that is not
    // null, or no display name, would show the application's name).
    QVERIFY(form2->windowHandle()->title().isNull());
    QVERIFY(!QGuiApplication::applicationDisplayName().isNull());
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString(""));
    QVERIFY(form2->Label1->isVisible());
    QVERIFY(form2->ButonOK->isVisible());

    QTest::mouseClick(form2->Listfile->viewport(), Qt::LeftButton, {},
                      CentreOfRow(form2->Listfile, 0));
    QCOMPARE(session.run->TableFileName, std::string("other"));
    QCOMPARE(form2->windowTitle(), QString(""));
}

void WindowsTest::theArrowKeysChooseLikeAClick() {
    WindowSession session(WindowSession::kSmallRunDirectory);
    WriteFile(session.dir / "other", "x\n");
    session.Sequence().Start();
    auto* form2 = session.Current<Form2>();
    QVERIFY(ProcessEventsUntil([&] { return IsActive(form2); }));
    QCOMPARE(QApplication::focusWidget(), form2->Listfile);
    // Taking the focus chooses nothing; the first Down chooses the first file.
    QVERIFY(session.run->TableFileName.empty());
    QTest::keyClick(form2->Listfile, Qt::Key_Down);
    QCOMPARE(session.run->TableFileName, std::string("other"));
    QCOMPARE(form2->windowTitle(), QString(""));
    QVERIFY(form2->ButonOK->isVisible());
    QTest::keyClick(form2->Listfile, Qt::Key_Down);
    QCOMPARE(session.run->TableFileName, std::string("tinytable"));
    QTest::keyClick(form2->Listfile, Qt::Key_Up);
    QCOMPARE(session.run->TableFileName, std::string("other"));
}

void WindowsTest::aRefusedTableGoesStraightToTheResults() {
    WindowSession session(WindowSession::kSmallRunDirectory);
    WriteFile(session.dir / "onlyone", "Name logS\nmola 1.5\n");
    session.Sequence().Start();
    auto* form2 = session.Current<Form2>();
    form2->listfile_click("onlyone");
    QTest::mouseClick(form2->ButonOK, Qt::LeftButton);

    auto* form6 = session.Current<Form6>();
    QVERIFY(form6);
    QCOMPARE(VisibleWindows().size(), std::size_t{1});
    // The header, then the attention block with the reason.
    const QStringList entries = ListEntries(form6->Text);
    QVERIFY(entries.size() > 9);
    QCOMPARE(entries.mid(0, 6), HeaderItems("onlyone"));
    QCOMPARE(entries.mid(6, 3), Items(testing::AttentionBlock({})));
    QVERIFY(entries.mid(9).join(' ').contains("onlyone"));
}

void WindowsTest::aReportThatCannotBeCreatedIsToldOnceInTheResults() {
    WindowSession session(WindowSession::kSmallRunDirectory);
    session.run = testing::MakeRun(session.dir / "gone");
    session.Sequence().Start();
    auto* form2 = session.Current<Form2>();
    form2->listfile_click("tinytable");
    QTest::mouseClick(form2->ButonOK, Qt::LeftButton);

    auto* form6 = session.Current<Form6>();
    QVERIFY(form6);
    QVERIFY(ProcessEventsUntil([&] { return !session.desktop.messages.empty(); }));
    QCOMPARE(session.desktop.messages.size(), std::size_t{1});
    QCOMPARE(session.desktop.messages[0],
             QString::fromStdString(
                 testing::ReportNotWritten(session.dir / "gone", "No such file or directory") +
                 " Nothing was computed. The list shows at its end the 6 lines that the report "
                 "file does not hold."));
    // The header the report could not take is all the list shows.
    QCOMPARE(ListEntries(form6->Text),
             Items(testing::kUnwrittenLinesHeading) + HeaderItems("tinytable"));
    QCOMPARE(session.run->TableLineCount, 0L);
    // Said once: showing the window again tells nothing more, in a hundred
    // passes of the event loop.
    form6->hide();
    form6->show();
    QVERIFY(!ProcessEventsUntil([&] { return session.desktop.messages.size() > 1; }));
}

void WindowsTest::optionsWindowStartsWithTheDefaults() {
    WindowSession session(WindowSession::kSmallRunDirectory);
    session.run->ProbeDistanceMin = 1.8;
    session.run->ProbeDistanceMax = 6.2;
    session.Sequence().ShowOptionsWindow();
    auto* form3 = session.Current<Form3>();
    QVERIFY(form3);

    QCOMPARE(form3->windowTitle(), QString("User options"));
    const QStringList captions = {
        "parabolics of whole molecule descriptors",
        "sums and products of whole molecule and molecular fragments descriptors", "3D descriptors",
        "sums and products of 3D descriptors", "parabolics of 3D descriptors"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(form3->Checks[i]->text(), captions[i]);
        QVERIFY(!form3->Checks[i]->isChecked());
    }
    QCOMPARE(form3->Label1->text(), QString("PROGRAM COMPUTES always") + QString(106, ' ') +
                                        "- whole molecule descriptors" + QString(31, ' ') +
                                        "- descriptors for similarity computation" +
                                        QString(14, ' ') + "- descriptors of molecular fragments" +
                                        QString(92, ' ') + "AND, according to your option(s),");
    QCOMPARE(form3->Label6->text(), QString(" searching probe atom distance") + QString(10, ' ') +
                                        "(angstroms) within range");
    QCOMPARE(form3->Label7->text(), QString(" -"));
    QCOMPARE(form3->Text6->text(), QString(" 1.8"));
    QCOMPARE(form3->Text7->text(), QString(" 6.2"));
    QCOMPARE(form3->ButonOK->text(), QString("OK"));
    for (QWidget* w : {static_cast<QWidget*>(form3->Label6), static_cast<QWidget*>(form3->Text6),
                       static_cast<QWidget*>(form3->Label7), static_cast<QWidget*>(form3->Text7)})
        QVERIFY(!w->isVisible());
}

void WindowsTest::check3ShowsTheRangeAndClearsTheThreeDimensionalOptions() {
    WindowSession session;
    session.Sequence().ShowOptionsWindow();
    auto* form3 = session.Current<Form3>();
    QVERIFY(ProcessEventsUntil([&] { return IsExposed(form3); }));
    QCheckBox* check3 = form3->Checks[2];

    ClickCheck(check3);
    QVERIFY(check3->isChecked());
    QVERIFY(form3->Text6->isVisible() && form3->Text7->isVisible() && form3->Label6->isVisible() &&
            form3->Label7->isVisible());
    ClickCheck(form3->Checks[3]);
    ClickCheck(form3->Checks[4]);
    QVERIFY(form3->Checks[3]->isChecked() && form3->Checks[4]->isChecked());

    ClickCheck(check3);
    QVERIFY(!form3->Checks[3]->isChecked());
    QVERIFY(!form3->Checks[4]->isChecked());
    QVERIFY(!form3->Text6->isVisible() && !form3->Label6->isVisible());
    // The sub-options stay usable, and ticking Check3 again does not tick
    // them again.
    QVERIFY(form3->Checks[3]->isEnabled());
    check3->setFocus();
    QTest::keyClick(check3, Qt::Key_Space);  // the keyboard's click
    QVERIFY(check3->isChecked());
    QVERIFY(form3->Text6->isVisible());
    QVERIFY(!form3->Checks[3]->isChecked());
    QVERIFY(!form3->Checks[4]->isChecked());
}

void WindowsTest::check3FollowsTheUsersClickOnly() {
    WindowSession session;
    session.Sequence().ShowOptionsWindow();
    auto* form3 = session.Current<Form3>();
    QVERIFY(ProcessEventsUntil([&] { return IsExposed(form3); }));
    ClickCheck(form3->Checks[2]);
    ClickCheck(form3->Checks[3]);
    // A change made by the program is no click of the user's.
    form3->Checks[2]->setChecked(false);
    QVERIFY(form3->Checks[3]->isChecked());
    QVERIFY(form3->Text6->isVisible());
}

void WindowsTest::optionsOkStoresTheOptions() {
    struct Case {
        std::array<bool, 5> ticks;
        QString lower, upper;
        double min, max;
    };
    // Range values by the options rules: letters give 0, raised to 1.8; 7 is
    // lowered to 6.2; "2.5a" reads 2.5.
    const std::vector<Case> cases = {
        {{true, false, false, false, false}, "abc", "7", 1.8, 6.2},
        {{false, true, true, true, false}, "2.5a", " 6.2", 2.5, 6.2},
        {{false, false, false, true, true}, "3", "5.5", 3.0, 5.5},
    };
    for (const Case& c : cases) {
        WindowSession session;
        session.Sequence().ShowOptionsWindow();
        auto* form3 = session.Current<Form3>();
        QVERIFY(ProcessEventsUntil([&] { return IsExposed(form3); }));
        for (int i = 0; i < 5; ++i) form3->Checks[i]->setChecked(c.ticks[i]);
        form3->Text6->setText(c.lower);
        form3->Text7->setText(c.upper);
        QTest::mouseClick(form3->ButonOK, Qt::LeftButton);

        QCOMPARE(session.run->OptWmParabolics, int(c.ticks[0]));
        QCOMPARE(session.run->OptWmSumsProducts, int(c.ticks[1]));
        QCOMPARE(session.run->Opt3D, int(c.ticks[2]));
        QCOMPARE(session.run->Opt3DSumsProducts, int(c.ticks[3]));
        QCOMPARE(session.run->Opt3DParabolics, int(c.ticks[4]));
        QCOMPARE(session.run->ProbeDistanceMin, c.min);
        QCOMPARE(session.run->ProbeDistanceMax, c.max);
        QVERIFY(session.Current<Form4>() != nullptr || session.Current<Form6>() != nullptr);
        QCOMPARE(VisibleWindows().size(), std::size_t{1});
    }
}

void WindowsTest::twipsFollowTheLogicalResolution() {
    // 1440 twips to the inch.
    QCOMPARE(TwipsToPixels(1440, 96), 96);
    QCOMPARE(TwipsToPixels(2750, 96), 183);   // 183.33
    QCOMPARE(TwipsToPixels(8600, 96), 573);   // 573.33
    QCOMPARE(TwipsToPixels(8600, 120), 717);  // 716.67
    QCOMPARE(TwipsToPixels(1440, 192), 192);
    QCOMPARE(PixelsToTwips(13, 96), 195);
    QCOMPARE(PixelsToTwips(16, 120), 192);
}

void WindowsTest::progressLinesAreShownAtTheNextHandOver() {
    using namespace std::chrono_literals;
    SteppedClock clock;
    ProgressCanvas canvas;
    canvas.UseClock(clock);
    canvas.resize(700, 620);
    canvas.show();
    QVERIFY(ProcessEventsUntil([&] { return IsExposed(&canvas); }));
    PaintCounter counter;
    canvas.installEventFilter(&counter);

    ProgressSurface& surface = canvas;
    surface.SetPosition(2750, 2750);
    surface.PrintLine("           Checking the MOPAC analysis results...");
    // The line is in the window's text at once, and on screen once the core
    // hands over to the event loop; the first hand-over always gets through.
    QCOMPARE(canvas.PrintedLines().size(), std::size_t{1});
    QCOMPARE(canvas.PrintedLines()[0].text,
             QString("           Checking the MOPAC analysis results..."));
    QCOMPARE(counter.paints, 0);
    QVERIFY(OnScreen(canvas) != Rendered(canvas));
    surface.DoEvents();
    QVERIFY(counter.paints >= 1);
    QCOMPARE(OnScreen(canvas), Rendered(canvas));

    const int lineHeight = canvas.LineHeightTwips();
    QCOMPARE(lineHeight, PixelsToTwips(canvas.fontMetrics().height(), canvas.logicalDpiY()));
    QVERIFY(lineHeight > 0);
    QCOMPARE(surface.CurrentY(), 2750 + lineHeight);
    surface.PrintLine("");
    surface.PrintLine("           Analyzing the molecule mola");
    QCOMPARE(canvas.PrintedLines().size(), std::size_t{3});
    QCOMPARE(canvas.PrintedLines()[0].xTwips, 2750);
    QCOMPARE(canvas.PrintedLines()[0].yTwips, 2750);
    // After a line the position goes back to the left edge.
    QCOMPARE(canvas.PrintedLines()[1].xTwips, 0);
    QCOMPARE(canvas.PrintedLines()[2].yTwips, 2750 + 2 * lineHeight);
    // The next hand-over that reaches the event loop, once the window's
    // interval has passed, shows them; one a moment before shows nothing.
    clock.Step(ProgressCanvas::kEventInterval - 1ns);
    surface.DoEvents();
    QVERIFY(OnScreen(canvas) != Rendered(canvas));
    clock.Step(1ns);
    surface.DoEvents();
    QCOMPARE(OnScreen(canvas), Rendered(canvas));
    SaveScreenshot(&canvas, "form4-lines");

    // The caption, too, reaches the window at such a hand-over.
    const QString caption("Computation of the parabolics (WM descriptors)");
    surface.SetCaption(caption.toStdString());
    surface.DoEvents();
    QVERIFY(canvas.windowTitle() != caption);
    clock.Step(ProgressCanvas::kEventInterval);
    surface.DoEvents();
    QCOMPARE(canvas.windowTitle(), caption);

    const QImage page = OnScreen(canvas);
    surface.Clear();
    QVERIFY(canvas.PrintedLines().empty());
    QCOMPARE(surface.CurrentY(), 0);
    surface.DoEvents();
    QCOMPARE(OnScreen(canvas), page);
    clock.Step(ProgressCanvas::kEventInterval);
    surface.DoEvents();
    QVERIFY(OnScreen(canvas) != page);
    QCOMPARE(OnScreen(canvas), Rendered(canvas));
}

void WindowsTest::aBurstOfTenThousandLinesKeepsEveryLineAndEndsOnTheLast() {
    WindowSession session;
    session.Sequence().ShowComputationWindow();
    auto* form4 = session.Current<Form4>();
    QVERIFY(form4);
    ProgressCanvas* canvas = form4->Canvas;
    const int lineHeight = canvas->LineHeightTwips();
    constexpr int kLines = 10000;
    auto lineText = [](int i) { return "           Analyzing the molecule m" + std::to_string(i); };

    // The run: one line after another, the window cleared as the molecule
    // loops clear it, and a hand-over before every line.  Before each clear
    // the window's text is kept, to see that every line was in it, in order.
    std::vector<std::vector<ProgressCanvas::PrintedLine>> pages;
    PaintCounter counter;
    bool ranInTheWindow = false;
    form4->Pipeline = [&](Run& r) {
        ranInTheWindow = r.Progress == canvas;
        canvas->installEventFilter(&counter);
        ProgressSurface& window = *r.Progress;
        for (int i = 1; i <= kLines; ++i) {
            r.DoEvents();
            if (window.CurrentY() > kWindowBottomTwips) {
                pages.push_back(canvas->PrintedLines());
                window.Clear();
            }
            window.PrintLine(lineText(i));
        }
        window.SetCaption("Computation of descriptors ... done");
    };

    // The window at the moment the run ends, when the results window takes
    // its place (it is deleted soon after).
    struct AtTheEnd : QObject {
        ProgressCanvas* canvas;
        const PaintCounter* counter;
        bool seen = false;
        int paints = 0;
        std::vector<ProgressCanvas::PrintedLine> text;
        QImage onScreen, rendered, renderedEmpty;
        QString caption;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Hide && !seen) {
                seen = true;
                paints = counter->paints;
                text = canvas->PrintedLines();
                caption = canvas->window()->windowTitle();
                onScreen = OnScreen(*canvas);
                rendered = Rendered(*canvas);
                ProgressCanvas empty;
                empty.setFont(canvas->font());
                empty.resize(canvas->size());
                renderedEmpty = Rendered(empty);
            }
            return false;
        }
    } atTheEnd;
    atTheEnd.canvas = canvas;
    atTheEnd.counter = &counter;
    form4->installEventFilter(&atTheEnd);

    QVERIFY(ProcessEventsUntil([&] { return session.Current<Form6>() != nullptr; }));
    QVERIFY(ranInTheWindow);
    QVERIFY(atTheEnd.seen);
    pages.push_back(atTheEnd.text);

    // Every line was in the window's text, in order, each page from the top
    // down, and a page was cleared only once the position had passed the
    // bottom.
    int next = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto& page = pages[p];
        QVERIFY(!page.empty());
        for (std::size_t k = 0; k < page.size(); ++k) {
            QCOMPARE(page[k].text, QString::fromStdString(lineText(next)));
            QCOMPARE(page[k].xTwips, 0);
            QCOMPARE(page[k].yTwips, static_cast<int>(k) * lineHeight);
            ++next;
        }
        if (p + 1 < pages.size()) {
            QVERIFY(page.back().yTwips + lineHeight > kWindowBottomTwips);
            QVERIFY(page.back().yTwips <= kWindowBottomTwips);
        }
    }
    QCOMPARE(next, kLines + 1);
    QVERIFY(pages.size() > 100);

    // The window painted at the hand-overs that reached it, at most, and once
    // at the end; not once per line.
    const auto reached =
        static_cast<int>((session.run->EventHandOvers() + Run::kEventHandOverInterval - 1) /
                         Run::kEventHandOverInterval);
    QVERIFY2(atTheEnd.paints >= 1 && atTheEnd.paints <= reached + 1,
             qPrintable(QString("%1 paints, %2 hand-overs").arg(atTheEnd.paints).arg(reached)));

    // When the run ended, the screen showed the last page, with the last line,
    // and the last caption.
    QCOMPARE(atTheEnd.caption, QString("Computation of descriptors ... done"));
    QCOMPARE(atTheEnd.text.back().text, QString::fromStdString(lineText(kLines)));
    QCOMPARE(atTheEnd.onScreen, atTheEnd.rendered);
    QVERIFY(atTheEnd.onScreen != atTheEnd.renderedEmpty);
}

void WindowsTest::theComputationWindowHoldsTheLoopsPage() {
    WindowSession session;
    Form4 form4(session.Sequence());
    QCOMPARE(form4.windowTitle(), QString("Computation of descriptors ..."));
    // The molecule loops clear the window once the position has passed 8600
    // twips, so a line printed there must still fit.
    const int lineHeight = form4.Canvas->LineHeightTwips();
    form4.layout()->activate();
    QVERIFY(form4.Canvas->height() >=
            TwipsToPixels(8600 + 2 * lineHeight, form4.Canvas->logicalDpiY()));
    QVERIFY(!form4.PipelineStarted());
}

void WindowsTest::handOversAreSpacedButEventsStillArrive() {
    using namespace std::chrono_literals;
    SteppedClock clock;
    ProgressCanvas canvas;
    canvas.UseClock(clock);

    // A call queued for the event loop before each hand-over, one at a
    // time: it runs when a hand-over reaches the loop, and only then.
    int delivered = 0;
    bool queued = false;
    const auto handOverAfter = [&](MonotonicClock::Duration step) {
        if (!queued) {
            queued = true;
            QTimer::singleShot(0, [&] {
                queued = false;
                ++delivered;
            });
        }
        clock.Step(step);
        canvas.DoEvents();
    };
    // The first hand-over reaches the loop.  Those after it leave the loop
    // alone, however many, until 30 ms have passed since the last one that
    // reached it; then the next one does, and the interval counts afresh
    // from it; one that comes late reaches it at once.
    const struct {
        MonotonicClock::Duration step;  // before the hand-over
        int delivered;                  // after it, in all
    } handOvers[] = {
        {0ms, 1},         // 0 ms: the first
        {0ms, 1},         // 0 ms
        {1ms, 1},         // 1 ms
        {29ms - 1ns, 1},  // 30 ms less a nanosecond
        {1ns, 2},         // 30 ms
        {0ms, 2},         // 30 ms
        {10ms, 2},        // 40 ms
        {20ms - 1ns, 2},  // 60 ms less a nanosecond
        {1ns, 3},         // 60 ms
        {45ms, 4},        // 105 ms: late
        {29ms, 4},        // 134 ms
        {1ms, 5},         // 135 ms
    };
    for (const auto& handOver : handOvers) {
        handOverAfter(handOver.step);
        QCOMPARE(delivered, handOver.delivered);
    }
}

// The computation window the sequence shows spaces the run's hand-overs by
// the clock the run was given, not by one of its own: after the first, none
// reaches the event loop until the run's clock has moved on by the window's
// interval since the last one that did.
void WindowsTest::theComputationWindowSpacesItsHandOversByTheRunsClock() {
    using namespace std::chrono_literals;
    SteppedClock clock;
    WindowSession session;
    session.run->Monotonic = &clock;
    session.Sequence().ShowComputationWindow();
    auto* form4 = session.Current<Form4>();
    QVERIFY(form4);

    const struct {
        MonotonicClock::Duration step;  // of the run's clock, before the hand-over
        int delivered;                  // after it, in all
    } handOvers[] = {
        {0ms, 1},                                   // the first
        {0ms, 1},                                   // no time since it
        {ProgressCanvas::kEventInterval - 1ns, 1},  // the interval less a nanosecond
        {1ns, 2},                                   // the interval
        {ProgressCanvas::kEventInterval / 2, 2},    // half of it since
        {ProgressCanvas::kEventInterval / 2, 3},    // all of it again
        {ProgressCanvas::kEventInterval * 100, 4},  // late
    };
    // The run: a call queued for the event loop before each hand-over, one
    // at a time, runs when a hand-over reaches the loop, and only then.
    int delivered = 0;
    bool queued = false;
    std::vector<int> deliveredAfter;
    // Takes with it a call still queued when the test ends.
    QObject receiver;
    form4->Pipeline = [&](Run& run) {
        for (const auto& handOver : handOvers) {
            if (!queued) {
                queued = true;
                QTimer::singleShot(0, &receiver, [&] {
                    queued = false;
                    ++delivered;
                });
            }
            clock.Step(handOver.step);
            run.HandOverToWindow();
            deliveredAfter.push_back(delivered);
        }
    };
    QVERIFY(ProcessEventsUntil([&] { return session.Current<Form6>() != nullptr; }));

    QCOMPARE(deliveredAfter.size(), std::size(handOvers));
    for (std::size_t i = 0; i < std::size(handOvers); ++i)
        QVERIFY2(deliveredAfter[i] == handOvers[i].delivered,
                 qPrintable(QString("hand-over %1: %2 calls delivered, %3 expected")
                                .arg(i + 1)
                                .arg(deliveredAfter[i])
                                .arg(handOvers[i].delivered)));
}

void WindowsTest::theComputationWindowIgnoresClosing() {
    WindowSession session(WindowSession::kSmallRunDirectory);
    session.run->TableFileName = "tinytable";
    session.Sequence().ShowComputationWindow();
    auto* form4 = session.Current<Form4>();
    QVERIFY(form4);
    QVERIFY(!form4->close());
    QVERIFY(form4->isVisible());
}

// A window the sequence has left stays, hidden, until the event loop deletes
// it; a key or a click still queued for it then must do nothing there.
// Otherwise the table window's OK would read the table again, and the
// options window's OK store options and start a second computation, in the
// middle of the run, while the threads that write the descriptor files read
// its tables.
void WindowsTest::aWindowLeftTakesNoMoreInput() {
    WindowSession session(WindowSession::kSmallRunDirectory);
    session.Sequence().Start();
    QPointer<Form2> form2 = session.Current<Form2>();
    form2->listfile_click("tinytable");
    QTest::mouseClick(form2->ButonOK, Qt::LeftButton);
    QPointer<Form3> form3 = session.Current<Form3>();
    QVERIFY(form3);
    ClickCheck(form3->Checks[0]);
    QTest::mouseClick(form3->ButonOK, Qt::LeftButton);
    auto* form4 = session.Current<Form4>();
    QVERIFY(form4);
    QCOMPARE(session.run->OptWmParabolics, 1);
    const std::string report = ReadFile(session.dir / kReportFileName);

    // Before the event loop has run, both windows left are still there.
    QVERIFY(form2);
    QVERIFY(form3);
    for (QWidget* left : {static_cast<QWidget*>(form2), static_cast<QWidget*>(form3)}) {
        QTest::keyClick(left, Qt::Key_Return);
        for (auto* button : left->findChildren<QAbstractButton*>())
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    QCOMPARE(session.Current<Form4>(), form4);
    QCOMPARE(session.run->OptWmParabolics, 1);
    QVERIFY(form3->Checks[0]->isChecked());
    QCOMPARE(ReadFile(session.dir / kReportFileName), report);

    QVERIFY(ProcessEventsUntil([&] { return session.Current<Form6>() != nullptr; }));
    QCOMPARE(VisibleWindows().size(), std::size_t{1});
}

void WindowsTest::resultsListShowsTheReportItemByItem() {
    WindowSession session;
    testing::WriteOwnReport(*session.run,
                            "\r\n     The program saved the numbers of atoms/bonds, by type\r\n\r\n"
                            "  a,b,,c\r\n     last");
    session.Sequence().ShowResultsWindow();
    auto* form6 = session.Current<Form6>();
    QVERIFY(form6);
    QCOMPARE(form6->windowTitle(), QString("Results ..."));
    QCOMPARE(form6->ButonPrint->text(), QString("Print"));
    QCOMPARE(form6->ButonQuit->text(), QString("Quit"));
    // A comma ends an item and leading blanks are skipped.
    QCOMPARE(ListEntries(form6->Text),
             (QStringList{"", "The program saved the numbers of atoms/bonds", "by type", "", "a",
                          "b", "", "c", "last"}));
}

void WindowsTest::resultsListIsReloadedOnActivation() {
    WindowSession session;
    testing::WriteOwnReport(*session.run, "one\r\n");
    session.Sequence().ShowResultsWindow();
    auto* form6 = session.Current<Form6>();
    QCOMPARE(ListEntries(form6->Text), QStringList{"one"});
    WriteFile(session.dir / kReportFileName, "one\r\ntwo\r\n");
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form6, &activate);
    QCOMPARE(ListEntries(form6->Text), (QStringList{"one", "two"}));
}

// Once the run has ended, another file takes the report's name: a second
// run in the same folder makes its report there, or an editor saves the
// report as a new file renamed over the name.  The window goes on listing
// and printing its own run's report, Quit saves that report under the
// answer and says that the file at the name was left as it is, which it
// is.
void WindowsTest::anotherFileAtTheReportsNameIsNeitherListedPrintedNorSaved() {
    const std::string own =
        "\r\n     Program TALMIRO\r\n     file: abc\r\n\r\n     12-31-2026\r\n     23:59:07\r\n";
    for (const char* other : {"\r\n     Program TALMIRO\r\n     file: second\r\n",
                              "\r\n     Program TALMIRO\r\n     file: abc, checked\r\n"}) {
        WindowSession session;
        session.run->TableFileName = "abc";
        testing::WriteOwnReport(*session.run, own);
        session.desktop.pdfPath = QString::fromStdString((session.dir / "listing.pdf").string());
        session.desktop.answers = {QString("abc.rez")};
        session.Sequence().ShowResultsWindow();
        auto* form6 = session.Current<Form6>();
        QVERIFY(form6);
        const QStringList ownEntries = {"", "Program TALMIRO", "file: abc",
                                        "", "12-31-2026",      "23:59:07"};
        QCOMPARE(ListEntries(form6->Text), ownEntries);

        WriteFile(session.dir / "other.tmp", other);
        std::filesystem::rename(session.dir / "other.tmp", session.dir / kReportFileName);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(form6, &activate);
        QCOMPARE(ListEntries(form6->Text), ownEntries);
        QTest::mouseClick(form6->ButonPrint, Qt::LeftButton);
        QVERIFY2(session.desktop.messages.empty(),
                 session.desktop.messages.empty() ? "" : qPrintable(session.desktop.messages[0]));
        QFile pdf(session.desktop.pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A text block for each entry that is not empty: the other file has
        // fewer.
        QCOMPARE(CountPdfTextBlocks(pdf.readAll()), 4);

        QTest::mouseClick(form6->ButonQuit, Qt::LeftButton);
        QCOMPARE(session.desktop.questions.size(), std::size_t{1});
        QCOMPARE(session.desktop.messages.size(), std::size_t{1});
        QCOMPARE(session.desktop.messages[0],
                 QString("The report was saved as abc.rez; the file now named rezultat.rez is not "
                         "this run's report and was left as it is."));
        QCOMPARE(ReadFile(session.dir / "abc.rez"), own);
        QCOMPARE(ReadFile(session.dir / kReportFileName), std::string(other));
        QCOMPARE(session.desktop.endCount, 1);
    }
}

void WindowsTest::printingTwoHundredLinesGivesTwoHundredLines() {
    WindowSession session;
    std::string report;
    for (int i = 1; i <= 200; ++i) report += "     line " + std::to_string(i) + "\r\n";
    testing::WriteOwnReport(*session.run, report);
    session.desktop.pdfPath = QString::fromStdString((session.dir / "listing.pdf").string());
    session.Sequence().ShowResultsWindow();
    auto* form6 = session.Current<Form6>();
    QTest::mouseClick(form6->ButonPrint, Qt::LeftButton);
    QVERIFY2(session.desktop.messages.empty(),
             session.desktop.messages.empty() ? "" : qPrintable(session.desktop.messages[0]));

    QFile file(session.desktop.pdfPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // Every item is a text block of its own, and 200 lines need more than
    // one page of any paper.
    QVERIFY2(CountPdfTextBlocks(pdf) >= 200, qPrintable(QString::number(CountPdfTextBlocks(pdf))));
    QVERIFY2(CountPdfPages(pdf) >= 2, qPrintable(QString::number(CountPdfPages(pdf))));

    // The same listing printed directly tells its pages and lines.
    std::vector<std::string> items(200, "line");
    PrintOutcome outcome = PrintReportItems(
        *testing::PdfPrinter(QString::fromStdString((session.dir / "direct.pdf").string())), items);
    QVERIFY(outcome.printed);
    QCOMPARE(outcome.lines, 200);
    QCOMPARE(outcome.pages, CountPdfPages(pdf));
}

void WindowsTest::withoutPrinterAMessageSaysSo() {
    WindowSession session;  // the desktop names no PDF path: no printer
    testing::WriteOwnReport(*session.run, "one\r\n");
    session.Sequence().ShowResultsWindow();
    auto* form6 = session.Current<Form6>();
    QVERIFY(ProcessEventsUntil([&] { return IsActive(form6); }));
    QTest::keyClick(form6, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(session.desktop.messages.size(), std::size_t{1});
    QVERIFY(session.desktop.messages[0].contains("No printer"));
}

void WindowsTest::theSaveLoopAsksUntilTheReportIsSaved() {
    WindowSession session;
    session.run->TableFileName = "esolA123456";
    testing::WriteOwnReport(*session.run, "report\r\n");
    WriteFile(session.dir / "taken.rez", "older\r\n");
    // The name built on the table's is taken: the box proposes a free one
    // from the first time it asks, so Enter would save the report.
    WriteFile(session.dir / "esolA12.rez", "an earlier report\r\n");
    session.desktop.answers = {std::nullopt, QString(""), QString("taken.rez"),
                               QString("rezultat.rez"), QString("mine.rez")};
    session.Sequence().ShowResultsWindow();
    auto* form6 = session.Current<Form6>();
    QTest::mouseClick(form6->ButonQuit, Qt::LeftButton);

    QCOMPARE(session.desktop.questions.size(), std::size_t{5});
    for (const ScriptedDesktop::Question& q : session.desktop.questions) {
        QCOMPARE(q.prompt, QString("The program will save the results.  Give a name please to the "
                                   "saved file."));
        QCOMPARE(q.title, QString("*.rez file name"));
        QCOMPARE(q.defaultText, QString("esolA12_2.rez"));
    }
    // Cancel and the empty answer come back silently; the two names that
    // would lose a file each get a message.
    QCOMPARE(session.desktop.messages.size(), std::size_t{2});
    QVERIFY(session.desktop.messages[0].contains("taken.rez"));
    QVERIFY(session.desktop.messages[1].contains("rezultat.rez"));
    QCOMPARE(ReadFile(session.dir / "taken.rez"), std::string("older\r\n"));
    QCOMPARE(ReadFile(session.dir / "mine.rez"), std::string("report\r\n"));
    QVERIFY(!std::filesystem::exists(session.dir / kReportFileName));
    QCOMPARE(session.desktop.endCount, 1);
}

// The proposal is looked for afresh each time the box asks: a name another
// program takes while the box is up (here as it is shown) is not proposed
// again after Cancel, so Enter never meets a taken name.
void WindowsTest::eachAskProposesANameFreeAtThatAsk() {
    WindowSession session;
    session.run->TableFileName = "esolA";
    testing::WriteOwnReport(*session.run, "report\r\n");
    const auto scripted = session.services.askText;
    session.services.askText = [&](QWidget* parent, const QString& prompt, const QString& title,
                                   const QString& proposal) {
        if (session.desktop.questions.empty())
            WriteFile(session.dir / proposal.toStdString(), "another program's file\r\n");
        return scripted(parent, prompt, title, proposal);
    };
    session.desktop.answers = {std::nullopt, QString("mine.rez")};
    session.Sequence().ShowResultsWindow();
    QTest::mouseClick(session.Current<Form6>()->ButonQuit, Qt::LeftButton);

    QCOMPARE(session.desktop.questions.size(), std::size_t{2});
    QCOMPARE(session.desktop.questions[0].defaultText, QString("esolA.rez"));
    QCOMPARE(session.desktop.questions[1].defaultText, QString("esolA_2.rez"));
    QCOMPARE(ReadFile(session.dir / "esolA.rez"), std::string("another program's file\r\n"));
    QCOMPARE(ReadFile(session.dir / "mine.rez"), std::string("report\r\n"));
}

// While Quit's save waits for the disk (a flush held until the window has
// answered), the window gets its events: the flush runs on another thread,
// and the window's thread hands over by the run's clock meanwhile.
void WindowsTest::theWindowGetsItsEventsWhileQuitsFlushWaits() {
    WindowSession session;
    session.run->TableFileName = "abc";
    testing::WriteOwnReport(*session.run, "report\r\n");
    SteppedClock clock;
    session.run->Monotonic = &clock;
    const std::thread::id window = std::this_thread::get_id();
    std::atomic<bool> flushWaits = false;
    std::atomic<bool> flushedOnTheWindowsThread = false;
    std::promise<void> answered;
    std::future<void> windowAnswered = answered.get_future();
    session.run->BeforeFlush = [&](const std::filesystem::path&) {
        if (std::this_thread::get_id() == window) {
            flushedOnTheWindowsThread = true;
            return 0;
        }
        if (!flushWaits.exchange(true)) {
            // The run's clock says a slice has passed: the window's thread
            // hands over at its next look, and the flush waits for that.
            clock.Step(std::chrono::seconds{1});
            // Let go after a while whatever happens: a window that gets
            // no events fails the test rather than hanging it.
            windowAnswered.wait_for(std::chrono::seconds{10});
        }
        return 0;
    };
    bool eventSeen = false;
    QTimer eachPass;
    eachPass.setInterval(0);
    QObject::connect(&eachPass, &QTimer::timeout, [&] {
        if (!flushWaits || eventSeen) return;
        eventSeen = true;
        answered.set_value();
    });
    session.desktop.answers = {QString("abc.rez")};
    session.Sequence().ShowResultsWindow();
    auto* form6 = session.Current<Form6>();
    eachPass.start();
    form6->ButonQuit_Click();
    eachPass.stop();

    QVERIFY(!flushedOnTheWindowsThread);
    QVERIFY(eventSeen);
    QCOMPARE(ReadFile(session.dir / "abc.rez"), std::string("report\r\n"));
    QCOMPARE(session.desktop.endCount, 1);
}

void WindowsTest::closingTheResultsWindowSavesLikeQuit() {
    WindowSession session;
    session.run->TableFileName = "abc";
    testing::WriteOwnReport(*session.run, "report\r\n");
    session.desktop.answers = {std::nullopt, QString("abc.rez")};
    session.Sequence().ShowResultsWindow();
    auto* form6 = session.Current<Form6>();
    QVERIFY(ProcessEventsUntil([&] { return IsExposed(form6); }));
    form6->close();
    QCOMPARE(session.desktop.questions.size(), std::size_t{2});
    QCOMPARE(session.desktop.questions[0].defaultText, QString("abc.rez"));
    QCOMPARE(ReadFile(session.dir / "abc.rez"), std::string("report\r\n"));
    QCOMPARE(session.desktop.endCount, 1);
}

void WindowsTest::withoutAReportQuitSaysSoAndEnds() {
    WindowSession session;
    session.run->TableFileName = "abc";
    session.desktop.answers = {QString("abc.rez")};
    session.Sequence().ShowResultsWindow();
    auto* form6 = session.Current<Form6>();
    // No name can save a report that is not there: the box is not shown at
    // all, and the user hears why.
    QTest::mouseClick(form6->ButonQuit, Qt::LeftButton);
    QCOMPARE(session.desktop.questions.size(), std::size_t{0});
    QCOMPARE(session.desktop.messages.size(), std::size_t{1});
    QVERIFY(session.desktop.messages[0].contains("rezultat.rez"));
    QVERIFY(!std::filesystem::exists(session.dir / "abc.rez"));
    QVERIFY(session.desktop.savedReports.empty());
    QCOMPARE(session.desktop.endCount, 1);
}

// Quit says where it saved the report, once, by the path it saved it under:
// the answer in the working folder, in a folder below it or anywhere else.
// An answer that saved nothing (a name that is taken, a folder that is not
// there) is not said; and a name that held a file when the run started but
// nothing by Quit is said like any other, for whoever started the program
// knows the saved report by this alone.
void WindowsTest::quitSaysWhereItSavedTheReportAndNowhereElse() {
    const testing::TempDir elsewhere;
    const std::string absolute = (elsewhere / "kept.rez").string();
    struct Case {
        std::vector<QString> answers;
        std::string saved;  // relative to the working folder unless absolute
    };
    const std::vector<Case> cases = {
        {{"abc.rez"}, "abc.rez"},
        {{"taken.rez", "nofolder/x.rez", "mine.rez"}, "mine.rez"},
        {{"sub/x.rez"}, "sub/x.rez"},
        {{QString::fromStdString(absolute)}, absolute},
        {{"earlier.rez"}, "earlier.rez"},
    };
    for (const Case& c : cases) {
        WindowSession session;
        session.run->TableFileName = "abc";
        WriteFile(session.dir / "taken.rez", "older\r\n");
        WriteFile(session.dir / "earlier.rez", "an earlier report\r\n");
        std::filesystem::create_directory(session.dir / "sub");
        testing::WriteOwnReport(*session.run, "report\r\n");
        session.desktop.answers.assign(c.answers.begin(), c.answers.end());
        session.Sequence().ShowResultsWindow();
        auto* form6 = session.Current<Form6>();
        // The earlier report goes while the window is up.
        std::filesystem::remove(session.dir / "earlier.rez");
        QTest::mouseClick(form6->ButonQuit, Qt::LeftButton);

        QCOMPARE(session.desktop.questions.size(), c.answers.size());
        const std::string expected = (session.dir.Path() / c.saved).string();
        QCOMPARE(session.desktop.savedReports, std::vector<std::string>{expected});
        QCOMPARE(ReadFile(expected), std::string("report\r\n"));
        QCOMPARE(ReadFile(session.dir / "taken.rez"), std::string("older\r\n"));
        QCOMPARE(session.desktop.endCount, 1);
    }
}

// A program fault inside Quit's save, in the report's own flush or in the
// answer's folder flush once the answer holds the report, is no crash: the
// answer holds nothing, a box says that an internal error stopped the save
// and that the report stays as rezultat.rez, whoever started the program
// hears where it stays, and the program ends with the internal-error
// status, 3.  No answer is asked for again (the scripted box would fail the
// test at a second ask): the same fault could come at every try.  A report
// no name holds any more (removed meanwhile: Quit copies it) is said to be
// lost, and no name is said for it; so is one whose name another program's
// file took meanwhile, which the box says holds another file.
void WindowsTest::aFaultInsideQuitsSaveIsToldAndEndsWithTheInternalErrorStatus() {
    enum Named { kReport, kNothing, kAnother };  // what rezultat.rez holds at Quit
    struct Case {
        const char* what;
        Named named;
        int faulty;  // the flush that throws
    };
    for (const Case& c :
         {Case{"the report's own flush", kReport, 1}, Case{"the answer's folder flush", kReport, 2},
          Case{"the answer's folder flush after the copy", kNothing, 3},
          Case{"the answer's folder flush after the copy, rezultat.rez another file", kAnother,
               3}}) {
        WindowSession session;
        session.run->TableFileName = "abc";
        testing::WriteOwnReport(*session.run, "report\r\n");
        if (c.named != kReport) std::filesystem::remove(session.dir / kReportFileName);
        if (c.named == kAnother) WriteFile(session.dir / kReportFileName, "another file\r\n");
        int flushes = 0;
        session.run->BeforeFlush = [&](const std::filesystem::path&) -> int {
            if (++flushes == c.faulty) throw std::runtime_error("injected fault in a flush");
            return 0;
        };
        session.desktop.answers = {QString("abc.rez")};
        session.Sequence().ShowResultsWindow();
        auto* form6 = session.Current<Form6>();
        QTest::mouseClick(form6->ButonQuit, Qt::LeftButton);

        QCOMPARE(flushes, c.faulty);
        QCOMPARE(session.desktop.questions.size(), std::size_t{1});
        QCOMPARE(session.desktop.messages.size(), std::size_t{1});
        const std::string where = c.named == kReport
                                      ? testing::ReportStaysIn(session.dir.Path().string())
                                  : c.named == kNothing ? testing::kReportLostWithItsName
                                                        : testing::kReportLostToAnotherFile;
        QCOMPARE(session.desktop.messages[0], QString::fromStdString(testing::QuitFaultMessage(
                                                  "abc.rez", "injected fault in a flush", where)));
        QVERIFY(!std::filesystem::exists(std::filesystem::symlink_status(session.dir / "abc.rez")));
        QVERIFY(session.desktop.savedReports.empty());
        if (c.named == kReport) {
            QCOMPARE(ReadFile(session.dir / kReportFileName), std::string("report\r\n"));
            QCOMPARE(session.desktop.keptReports,
                     std::vector<std::string>{(session.dir / kReportFileName).string()});
        } else {
            QVERIFY(session.desktop.keptReports.empty());
        }
        if (c.named == kAnother) {
            QCOMPARE(ReadFile(session.dir / kReportFileName), std::string("another file\r\n"));
        }
        QCOMPARE(session.desktop.endCount, 1);
        QCOMPARE(session.desktop.endStatus, 3);
    }
}

// The program's own service writes the line on its standard output.  The
// line names the path as it stands, a backslash and the control characters
// written as escapes ("\\0" and three octal digits), so that any name, one
// holding a line end too, takes one line; bash's `printf '%b'` then gives
// back every byte.
void WindowsTest::theSavedReportsLineIsOneLineTheShellReadsBack() {
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"./esolA.rez", "Report saved: ./esolA.rez\n"},
        {"../archive/a b.rez", "Report saved: ../archive/a b.rez\n"},
        {"./odd\nname.rez", "Report saved: ./odd\\0012name.rez\n"},
        {"./tab\there\r", "Report saved: ./tab\\0011here\\0015\n"},
        {"./back\\slash\\0012", "Report saved: ./back\\\\slash\\\\0012\n"},
        {"./del\x7f\x1b.rez", "Report saved: ./del\\0177\\0033.rez\n"},
        {"./\xd0\x96\xd1\x91\xd0\xbb.rez", "Report saved: ./\xd0\x96\xd1\x91\xd0\xbb.rez\n"},
    };
    for (const auto& [path, line] : lines) QCOMPARE(SavedReportLine(path), line);

    // Every byte of ASCII but NUL, and letters of more than one byte, come
    // back through the shell as they went.
    std::string every = "./";
    for (int byte = 1; byte < 128; ++byte) every += static_cast<char>(byte);
    every += "\xd0\x96\xd1\x91\xe2\x82\xac.rez";
    const std::string line = SavedReportLine(every);
    QCOMPARE(std::count(line.begin(), line.end(), '\n'), std::ptrdiff_t{1});
    const std::string prefix = "Report saved: ";
    QVERIFY(line.rfind(prefix, 0) == 0);
    QProcess shell;
    shell.start("bash", {"-c", "IFS= read -r line; printf -v path '%b' \"$line\"; printf '%s' \"$path\""});
    QVERIFY(shell.waitForStarted(-1));
    shell.write(line.substr(prefix.size()).c_str());
    shell.closeWriteChannel();
    QVERIFY(shell.waitForFinished(-1));
    const QByteArray back = shell.readAllStandardOutput();
    QCOMPARE(std::string(back.constData(), static_cast<std::size_t>(back.size())), every);

    // The system's service writes the line on the standard output, whole.
    const testing::TempDir dir;
    const std::string captured = (dir / "stdout").string();
    std::fflush(stdout);
    const int kept = ::dup(STDOUT_FILENO);
    QVERIFY(kept >= 0);
    const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(file >= 0);
    QVERIFY(::dup2(file, STDOUT_FILENO) >= 0);
    ::close(file);
    SystemDesktopServices().announceSavedReport("./odd\nname.rez");
    SystemDesktopServices().announceKeptReport("./rezultat.rez");
    std::fflush(stdout);
    QVERIFY(::dup2(kept, STDOUT_FILENO) >= 0);
    ::close(kept);
    QCOMPARE(ReadFile(captured), std::string("Report saved: ./odd\\0012name.rez\n"
                                             "Report kept: ./rezultat.rez\n"));
    // Where the report stays after an internal error is said the same way.
    QCOMPARE(KeptReportLine("./odd\nname\\.rez"),
             std::string("Report kept: ./odd\\0012name\\\\.rez\n"));

    // The system's end of the program is the event loop's, with the status;
    // a loop the program does not end is ended, with another status, after
    // ten seconds (a timer that goes with this test, and ends no later
    // test's loop).
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    bound.start(10000);
    QTimer::singleShot(0, [] { SystemDesktopServices().endProgram(kInternalErrorStatus); });
    QCOMPARE(QCoreApplication::exec(), kInternalErrorStatus);
}

void WindowsTest::theInputBoxAnswersEnterAndEscape() {
    for (const auto& [key, expected] :
         {std::pair{Qt::Key_Return, std::optional<QString>("abc.rez")},
          std::pair{Qt::Key_Escape, std::optional<QString>()}}) {
        const std::unique_ptr<QTimer> pressing = PressInTheNextModalBox(key);
        std::optional<QString> answer = AskTextWithInputBox(
            nullptr, "The program will save the results.", "*.rez file name", "abc.rez");
        QCOMPARE(answer, expected);
    }
}

// The disk fills during a run: the report file keeps its header, and the
// results window lists the block it could not take after it, says so once,
// prints it with the rest, and Quit writes it into the saved report when the
// disk takes it by then; when the disk still does not, the user hears that
// the saved report lacks those lines.
void WindowsTest::theLinesTheReportCouldNotTakeAreListedPrintedAndSaved() {
    for (const bool roomAtQuit : {true, false}) {
        WindowSession session(WindowSession::kSmallRunDirectory);
        const std::filesystem::path& dir = session.dir.Path();
        ScriptedDesktop& desktop = session.desktop;
        // The disk is full from the set-up on: the first molecule's attention
        // block does not fit.
        std::optional<testing::FileSizeLimit> full;
        testing::ChangeAt diskFills(*session.run, {"PrepareRun"}, [&] {
            full.emplace(std::filesystem::file_size(dir / kReportFileName));
        });
        desktop.answers = {QString("tinytab.rez")};
        desktop.pdfPath = QString::fromStdString((dir / "listing.pdf").string());
        session.Sequence().Start();
        auto* form2 = session.Current<Form2>();
        form2->listfile_click("tinytable");
        QTest::mouseClick(form2->ButonOK, Qt::LeftButton);
        QTest::mouseClick(session.Current<Form3>()->ButonOK, Qt::LeftButton);
        QVERIFY(ProcessEventsUntil([&] { return session.Current<Form6>() != nullptr; }));
        auto* form6 = session.Current<Form6>();
        full.reset();

        QCOMPARE(ReadCrLfLines(dir / kReportFileName).size(), std::size_t{6});
        // The header, the heading, then the lines of the attention block
        // (three of its shape, three of its message on mola).
        const QStringList entries = ListEntries(form6->Text);
        QCOMPARE(entries.size(), 6 + 2 + 6);
        QCOMPARE(entries.mid(0, 6), HeaderItems("tinytable"));
        QCOMPARE(entries.mid(6, 5),
                 Items(testing::kUnwrittenLinesHeading) + Items(testing::AttentionBlock({})));
        QVERIFY(entries[11].contains("mola"));
        QVERIFY(ProcessEventsUntil([&] { return !desktop.messages.empty(); }));
        QCOMPARE(desktop.messages.size(), std::size_t{1});
        QVERIFY2(desktop.messages[0].endsWith(
                     "The list shows at its end the 6 lines that the report file does not hold."),
                 qPrintable(desktop.messages[0]));

        // Printed as listed: as many text lines as printing the entries.
        QTest::mouseClick(form6->ButonPrint, Qt::LeftButton);
        QCOMPARE(desktop.messages.size(), std::size_t{1});
        QFile printed(desktop.pdfPath);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QString directPath = QString::fromStdString((dir / "direct.pdf").string());
        std::vector<std::string> listed;
        for (const QString& entry : entries) listed.push_back(entry.toStdString());
        QVERIFY(PrintReportItems(*testing::PdfPrinter(directPath), listed).printed);
        QFile printedDirectly(directPath);
        QVERIFY(printedDirectly.open(QIODevice::ReadOnly));
        QCOMPARE(CountPdfTextBlocks(printed.readAll()),
                 CountPdfTextBlocks(printedDirectly.readAll()));

        {
            std::optional<testing::FileSizeLimit> stillFull;
            if (!roomAtQuit) stillFull.emplace(std::filesystem::file_size(dir / kReportFileName));
            QTest::mouseClick(form6->ButonQuit, Qt::LeftButton);
        }
        QCOMPARE(desktop.endCount, 1);
        QVERIFY(!std::filesystem::exists(dir / kReportFileName));
        std::vector<std::string> saved;
        QVERIFY(ReadAllItems(dir / "tinytab.rez", saved));
        if (roomAtQuit) {
            QCOMPARE(saved, listed);
            QCOMPARE(desktop.messages.size(), std::size_t{1});
        } else {
            QCOMPARE(saved, std::vector<std::string>(listed.begin(), listed.begin() + 6));
            QCOMPARE(desktop.messages.size(), std::size_t{2});
            QCOMPARE(desktop.messages[1],
                     QString("The report was saved as tinytab.rez without the 6 lines at the end "
                             "of the list: they still could not be written."));
        }
    }
}

// A run whose report could not be made (the disk was full): by Quit the
// disk has room, so the lines the list shows make the report, and Quit asks
// for a name once and saves it, holding those lines.
void WindowsTest::aReportTheRunCouldNotMakeIsMadeAndSavedAtQuit() {
    WindowSession session;
    session.run->TableFileName = "abc";
    {
        const testing::FileSizeLimit full(0);
        QVERIFY(!CreateReport(*session.run, testing::ReportHeader("abc")));
    }
    ScriptedDesktop& desktop = session.desktop;
    desktop.answers = {QString("abc.rez")};
    session.Sequence().ShowResultsWindow();
    auto* form6 = session.Current<Form6>();
    QVERIFY(form6);
    // The failed write is told once the window is up.
    QVERIFY(ProcessEventsUntil([&] { return desktop.messages.size() == 1; }));
    const QStringList listed = ListEntries(form6->Text);
    QCOMPARE(listed, Items(testing::kUnwrittenLinesHeading) + HeaderItems("abc"));

    QTest::mouseClick(form6->ButonQuit, Qt::LeftButton);
    QCOMPARE(desktop.questions.size(), std::size_t{1});
    QCOMPARE(desktop.messages.size(), std::size_t{1});
    QCOMPARE(desktop.endCount, 1);
    std::vector<std::string> saved;
    QVERIFY(ReadAllItems(session.dir / "abc.rez", saved));
    QStringList savedItems;
    for (const std::string& item : saved) savedItems << QString::fromStdString(item);
    QCOMPARE(savedItems, listed);
    QVERIFY(!std::filesystem::exists(session.dir / kReportFileName));
}

// A run whose report could not be made (the disk was full) leaves an
// earlier run's report under the name.  Quit makes the report from the lines
// the list shows, replacing that file only once this process may write it,
// and another process keeps a read lease on it (writing conflicts with one).
// The window waits for it as the run waits for its files, by the run's clock
// and getting its events before every try: it paints, and Print and Quit
// clicked meanwhile start nothing, nor does an activation fill the list
// anew.  Once the lease-break time and a second more have passed, the
// earlier report stays as it was and the user hears that there is no
// report to save, without being asked for a name.  (The run's own report is
// never waited for: it is read and written through the run's own
// descriptor.)
void WindowsTest::quitWaitsOutALeaseWithTheWindowAnsweringAndStartingNothing() {
    const std::chrono::seconds leaseBreak = talmiro::testing::LeaseBreakTime();
    if (leaseBreak < std::chrono::seconds{5}) QSKIP("the system breaks leases at once");
    WindowSession session;
    session.run->TableFileName = "abc";
    const std::filesystem::path report = session.dir / kReportFileName;
    const std::string earlierReport = "     an earlier run's report\r\n";
    WriteFile(report, earlierReport);
    {
        const testing::FileSizeLimit full(0);
        QVERIFY(!CreateReport(*session.run, testing::ReportHeader("abc")));
    }
    QVERIFY(ReportNeverWritten(*session.run));
    const FileIdentity earlier = WhatTheNameHolds(report).file;
    SteppedClock clock;
    session.run->Monotonic = &clock;
    ScriptedDesktop& desktop = session.desktop;
    desktop.answers = {QString("abc.rez")};
    session.Sequence().ShowResultsWindow();
    auto* form6 = session.Current<Form6>();
    QVERIFY(form6);
    // The failed write is told once the window is up; then the event loop
    // holds nothing more of the test's.
    QVERIFY(ProcessEventsUntil([&] { return IsExposed(form6) && desktop.messages.size() == 1; }));
    PaintCounter painted;
    form6->installEventFilter(&painted);

    const testing::LeaseHolder holder(report, testing::LeaseHolder::Kind::kRead, false);
    if (!holder.Held()) QSKIP("the system takes no lease here");
    // Every pass of the event loop in the wait moves the run's clock on by a
    // second; the first also asks for a repaint and clicks Print and Quit.
    int passes = 0;
    bool startedMeanwhile = false;
    QTimer eachPass;
    eachPass.setInterval(0);
    QObject::connect(&eachPass, &QTimer::timeout, [&] {
        clock.Step(std::chrono::seconds{1});
        if (++passes == 1) {
            form6->update();
            // An activation would fill the emptied list anew.
            form6->Text->clear();
            QEvent activation(QEvent::WindowActivate);
            QCoreApplication::sendEvent(form6, &activation);
            QTest::mouseClick(form6->ButonPrint, Qt::LeftButton);
            QTest::mouseClick(form6->ButonQuit, Qt::LeftButton);
        }
        if (!desktop.questions.empty() || desktop.messages.size() != 1) startedMeanwhile = true;
    });
    eachPass.start();
    form6->ButonQuit_Click();
    eachPass.stop();

    // A pass before each try, at 0, 1, ..., lease-break time + 1 s of the
    // run's clock after the first refusal: the wait ended by that clock.
    QCOMPARE(passes, static_cast<int>(leaseBreak.count()) + 2);
    QVERIFY(clock.Elapsed() == leaseBreak + std::chrono::seconds{2});
    QVERIFY(painted.paints > 0);
    QVERIFY(!startedMeanwhile);
    QCOMPARE(form6->Text->count(), 0);
    // Then Quit was told why no report can be saved, and asked for no
    // name.
    QCOMPARE(desktop.questions.size(), std::size_t{0});
    QCOMPARE(desktop.messages.size(), std::size_t{2});
    QCOMPARE(desktop.messages[1],
             QString("The report rezultat.rez could not be written, so it cannot be saved."));
    QCOMPARE(desktop.endCount, 1);
    QVERIFY(HoldsFile(report, earlier));
    QCOMPARE(ReadFile(report), earlierReport);
    QCOMPARE(testing::FileNamesIn(session.dir.Path()), std::set<std::string>{kReportFileName});
}

void WindowsTest::aWholeRunByMouse() {
    WindowSession session(WindowSession::kSmallRunDirectory);
    session.desktop.answers = {QString("tinytab.rez")};
    session.Sequence().Start();

    auto* form2 = session.Current<Form2>();
    QVERIFY(ProcessEventsUntil([&] { return IsExposed(form2); }));
    QCOMPARE(ListEntries(form2->Listfile), QStringList{"tinytable"});
    SaveScreenshot(form2, "form2-start");
    QTest::mouseClick(form2->Listfile->viewport(), Qt::LeftButton, {},
                      CentreOfRow(form2->Listfile, 0));
    QCOMPARE(form2->windowTitle(), QString(""));
    SaveScreenshot(form2, "form2-chosen");
    QTest::mouseClick(form2->ButonOK, Qt::LeftButton);

    // The report starts with its header; the table is read and counted.
    std::vector<std::string> lines = ReadCrLfLines(session.dir / kReportFileName);
    QVERIFY(lines.size() >= 6);
    QVERIFY(std::vector<std::string>(lines.begin(), lines.begin() + 6) ==
            testing::ReportHeader("tinytable"));
    QCOMPARE(session.run->CalibrationCount, 3L);
    QCOMPARE(session.run->PredictionCount, 1L);

    auto* form3 = session.Current<Form3>();
    QVERIFY(form3);
    QCOMPARE(VisibleWindows().size(), std::size_t{1});
    QVERIFY(ProcessEventsUntil([&] { return IsExposed(form3); }));
    ClickCheck(form3->Checks[0]);
    ClickCheck(form3->Checks[2]);
    SaveScreenshot(form3, "form3");
    ClickCheck(form3->Checks[2]);
    QTest::mouseClick(form3->ButonOK, Qt::LeftButton);
    QCOMPARE(session.run->OptWmParabolics, 1);

    // The computation window runs the pipeline from the event loop and then
    // gives way to the results window.
    QVERIFY(session.Current<Form4>() != nullptr);
    QVERIFY(ProcessEventsUntil([&] { return session.Current<Form6>() != nullptr; }));
    auto* form6 = session.Current<Form6>();
    SaveScreenshot(form6, "form6");
    QCOMPARE(VisibleWindows().size(), std::size_t{1});
    QVERIFY(session.run->Progress != nullptr);
    const QStringList entries = ListEntries(form6->Text);
    QVERIFY(entries.size() >= 6);
    QCOMPARE(entries.mid(0, 6), HeaderItems("tinytable"));

    QTest::mouseClick(form6->ButonQuit, Qt::LeftButton);
    QCOMPARE(session.desktop.questions.size(), std::size_t{1});
    QCOMPARE(session.desktop.questions[0].defaultText, QString("tinytab.rez"));
    QVERIFY(std::filesystem::exists(session.dir / "tinytab.rez"));
    QVERIFY(!std::filesystem::exists(session.dir / kReportFileName));
    QCOMPARE(session.desktop.endCount, 1);
}

void WindowsTest::aWholeRunByKeyboard() {
    WindowSession session(WindowSession::kSmallRunDirectory);
    session.services.askText = AskTextWithInputBox;  // the real box, answered with Enter
    session.Sequence().Start();

    auto* form2 = session.Current<Form2>();
    QVERIFY(ProcessEventsUntil([&] { return IsActive(form2); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* form3 = session.Current<Form3>();
    QVERIFY(form3);
    QVERIFY(ProcessEventsUntil([&] { return IsActive(form3); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(ProcessEventsUntil([&] { return session.Current<Form6>() != nullptr; }));
    auto* form6 = session.Current<Form6>();
    QVERIFY(ProcessEventsUntil([&] { return IsActive(form6); }));

    const std::unique_ptr<QTimer> pressing = PressInTheNextModalBox(Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(session.desktop.endCount, 1);
    QVERIFY(std::filesystem::exists(session.dir / "tinytab.rez"));
    QVERIFY(!std::filesystem::exists(session.dir / kReportFileName));
}

QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
