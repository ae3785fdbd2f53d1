#pragma once

#include <QWidget>
#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace talmiro {

class WindowSequence;

// The text of the options window's top label: five parts, each on a line of
// its own inside the label thanks to the runs of blanks between them.
std::string OptionsHeading();

// The options window: the five option check boxes and the probe atom
// distance range.
class Form3 : public QWidget {
public:
    explicit Form3(WindowSequence& sequence);

    // The user ticked or unticked Check3 (programmatic changes do not count).
    void check3_Click();
    void ButonOK_Click();

    std::array<QCheckBox*, 5> Checks{};  // Check1..Check5
    QLabel* Label1 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Text7 = nullptr;
    QPushButton* ButonOK = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void ShowProbeRangeLine(bool visible);

    WindowSequence& sequence_;
};

}  // namespace talmiro
