#pragma once

#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace talmiro {

class WindowSequence;

// The names of the regular files without extension in dir, sorted by name:
// the candidates for a QSPR table.
std::vector<std::string> ListTableFiles(const std::filesystem::path& dir);

// The table-selection window, the program's first: the user picks a QSPR
// table and OK starts the run.
class Form2 : public QWidget {
public:
    explicit Form2(WindowSequence& sequence);

    // The user chose a file in Listfile (by mouse or by the arrow keys).
    void listfile_click(const std::string& fileName);
    void ButonOK_Click();

    QListWidget* Listfile = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* ButonOK = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();

    WindowSequence& sequence_;
};

}  // namespace talmiro
