/*
 * Builds the options window by hand: a heading label, five option boxes, a probe distance range
 * line and an OK button in one fixed-size vertical layout. The constructor ends with Form_Load,
 * which fills the range fields from the run, unticks every box and hides the range line. Ticking
 * the third box by hand shows that line; unticking it also clears the fourth and fifth. OK, or a
 * plain Enter, copies the ticks and both range texts into the run through StoreOptions and moves
 * the sequence on to the computation window.
 */
#include "shell/ui/options_window.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/number_rules.h"
#include "common/run_state.h"
#include "shell/run_parameters.h"
#include "shell/ui/window_fonts.h"
#include "shell/ui/window_keys.h"
#include "shell/ui/window_sequence.h"

namespace talmiro {

std::string OptionsHeading() {
    // The five parts and their blank runs must stay in this order: the heading label reserves
    // height for exactly five lines.
    return "PROGRAM COMPUTES always" + std::string(106, ' ') + "- whole molecule descriptors" +
           std::string(31, ' ') + "- descriptors for similarity computation" +
           std::string(14, ' ') + "- descriptors of molecular fragments" + std::string(92, ' ') +
           "AND, according to your option(s),";
}

namespace {

// Indexed like Checks: the third caption is the box that shows the probe distance range, and the
// fourth and fifth are cleared with it.
const char* const kCheckCaptions[5] = {
    "parabolics of whole molecule descriptors",
    "sums and products of whole molecule and molecular fragments descriptors",
    "3D descriptors",
    "sums and products of 3D descriptors",
    "parabolics of 3D descriptors",
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

Form3::Form3(WindowSequence& sequence) : sequence_(sequence) {
    setObjectName("Form3");
    // The window deletes itself once closed, so no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("User options");
    setFont(SansSerifFont());
    const QFont controlFont = TimesFont(11);

    Label1 = new QLabel(Text(OptionsHeading()), this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setFont(controlFont);
    Label1->setFixedWidth(360);
    // Five lines, one per part: the trailing blanks of each part hang past
    // the line end, which the label's own height estimate does not foresee.
    Label1->setMinimumHeight(5 * QFontMetrics(controlFont).lineSpacing() + 4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 16);
    layout->addWidget(Label1);
    layout->addSpacing(6);
    for (int i = 0; i < 5; ++i) {
        Checks[i] = new QCheckBox(kCheckCaptions[i], this);
        Checks[i]->setObjectName(QString("Check%1").arg(i + 1));
        Checks[i]->setFont(controlFont);
        layout->addWidget(Checks[i]);
    }

    Label6 = new QLabel(" searching probe atom distance          (angstroms) within range", this);
    Label6->setObjectName("Label6");
    Label6->setTextFormat(Qt::PlainText);
    Label6->setWordWrap(true);
    Label6->setFont(controlFont);
    // As wide as its first words, so the run of blanks starts its second line.
    Label6->setFixedWidth(
        QFontMetrics(controlFont).horizontalAdvance(" searching probe atom distance") + 12);
    Text6 = new QLineEdit(this);
    Text6->setObjectName("Text6");
    Text6->setFont(controlFont);
    Text6->setFixedWidth(60);
    Label7 = new QLabel(" -", this);
    Label7->setObjectName("Label7");
    Label7->setFont(controlFont);
    Text7 = new QLineEdit(this);
    Text7->setObjectName("Text7");
    Text7->setFont(controlFont);
    Text7->setFixedWidth(60);
    // Hidden range widgets keep their space, so showing the line does not change the window's
    // fixed size.
    for (QWidget* widget : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(Text6),
                            static_cast<QWidget*>(Label7), static_cast<QWidget*>(Text7)}) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    auto* rangeLine = new QHBoxLayout;
    rangeLine->addWidget(Label6);
    rangeLine->addWidget(Text6);
    rangeLine->addWidget(Label7);
    rangeLine->addWidget(Text7);
    rangeLine->addStretch();
    layout->addSpacing(8);
    layout->addLayout(rangeLine);

    ButonOK = new QPushButton("OK", this);
    ButonOK->setObjectName("ButonOK");
    ButonOK->setFont(controlFont);
    ButonOK->setDefault(true);
    ButonOK->setFixedWidth(90);
    layout->addSpacing(8);
    layout->addWidget(ButonOK, 0, Qt::AlignRight);
    // The window takes the size of its contents and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // clicked, unlike toggled, comes from the user alone (mouse or Space).
    connect(Checks[2], &QCheckBox::clicked, this, [this] { check3_Click(); });
    connect(ButonOK, &QPushButton::clicked, this, [this] { ButonOK_Click(); });

    Form_Load();
}

void Form3::Form_Load() {
    const Run& run = sequence_.run();
    // The fields start from the run's current range, so a new window shows whatever the run
    // already holds.
    Text6->setText(Text(FixedNumberText(run.ProbeDistanceMin)));
    Text7->setText(Text(FixedNumberText(run.ProbeDistanceMax)));
    // Every option starts unticked whatever the run held before, so OK stores just what is ticked
    // in this window.
    for (QCheckBox* check : Checks) check->setChecked(false);
    ShowProbeRangeLine(false);
    Checks[0]->setFocus();
}

void Form3::ShowProbeRangeLine(bool visible) {
    Label6->setVisible(visible);
    Text6->setVisible(visible);
    Label7->setVisible(visible);
    Text7->setVisible(visible);
}

void Form3::check3_Click() {
    if (Checks[2]->isChecked()) {
        ShowProbeRangeLine(true);
    } else {
        // Unticking the third box clears the fourth and fifth; they stay enabled, so either can
        // still be ticked alone afterwards.
        Checks[3]->setChecked(false);
        Checks[4]->setChecked(false);
        ShowProbeRangeLine(false);
    }
}

void Form3::ButonOK_Click() {
    OptionsInput input;
    // The range texts go as typed, even while the range line is hidden.
    for (std::size_t i = 0; i < Checks.size(); ++i) input.checks[i] = Checks[i]->isChecked();
    input.lowerText = Text6->text().toStdString();
    input.upperText = Text7->text().toStdString();
    StoreOptions(sequence_.run(), input);
    sequence_.ShowComputationWindow();
}

void Form3::keyPressEvent(QKeyEvent* event) {
    if (IsPlainEnter(*event)) {
        // click() runs the same handler as the mouse does, so Enter and OK take one path.
        ButonOK->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace talmiro
