#include "shell/ui/table_window.h"

#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <system_error>

#include "common/run_state.h"
#include "shell/qspr_table.h"
#include "shell/ui/window_fonts.h"
#include "shell/ui/window_keys.h"
#include "shell/ui/window_sequence.h"

namespace talmiro {

namespace fs = std::filesystem;

std::vector<std::string> ListTableFiles(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        if (!it->is_regular_file(statusError) || statusError) continue;
        std::string name = it->path().filename().string();
        // "Without extension": no dot anywhere, so hidden files (".name") are
        // not offered either.
        if (name.find('.') != std::string::npos) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

const char* const kDescription =
    "     TALMIRO can compute whole         molecule and 3D descriptors, sums,      products and "
    "parabolics of these       descriptors, molecular fragments' descriptors and descriptors "
    "useful in           similarity computation.";

constexpr int kFileNameRole = Qt::UserRole;

void RetainSpaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

}  // namespace

Form2::Form2(WindowSequence& sequence) : sequence_(sequence) {
    setObjectName("Form2");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Click to select a QSPR table");
    setFont(SansSerifFont());

    Label2 = new QLabel("QSPR tables", this);
    Label2->setObjectName("Label2");
    Listfile = new QListWidget(this);
    Listfile->setObjectName("Listfile");
    Listfile->setFixedSize(190, 260);
    Label1 = new QLabel(kDescription, this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setFont(CorsivaFont(12));
    // About as wide as the opening words, so the runs of blanks start new
    // lines.
    Label1->setFixedWidth(
        QFontMetrics(Label1->font()).horizontalAdvance("     TALMIRO can compute whole") + 40);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ButonOK = new QPushButton("OK", this);
    ButonOK->setObjectName("ButonOK");
    ButonOK->setFont(TimesFont(12));
    ButonOK->setDefault(true);
    ButonOK->setFixedWidth(90);
    RetainSpaceWhenHidden(Label1);
    RetainSpaceWhenHidden(ButonOK);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setHorizontalSpacing(24);
    layout->addWidget(Label2, 0, 0);
    layout->addWidget(Listfile, 1, 0, 2, 1);
    layout->addWidget(Label1, 1, 1);
    layout->addWidget(ButonOK, 2, 1, Qt::AlignRight | Qt::AlignBottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A mouse click and a move of the current entry by the keys both choose
    // the file; clicking the chosen file again changes nothing.
    connect(Listfile, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) {
                if (item) listfile_click(item->data(kFileNameRole).toByteArray().toStdString());
            });
    connect(Listfile, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        listfile_click(item->data(kFileNameRole).toByteArray().toStdString());
    });
    connect(ButonOK, &QPushButton::clicked, this, [this] { ButonOK_Click(); });

    Form_Load();
}

void Form2::Form_Load() {
    for (const std::string& name : ListTableFiles(sequence_.run().Directory)) {
        auto* item = new QListWidgetItem(QFile::decodeName(QByteArray::fromStdString(name)));
        item->setData(kFileNameRole, QByteArray::fromStdString(name));
        Listfile->addItem(item);
    }
    // No entry is current until the user chooses one, so the first Down key
    // chooses the first file and taking the focus chooses nothing.
    Listfile->setCurrentIndex(QModelIndex());
    Listfile->setFocus();
    Label1->hide();
    ButonOK->hide();
}

void Form2::listfile_click(const std::string& fileName) {
    sequence_.run().TableFileName = fileName;
    // The null text: the window system shows it empty, where an empty text
    // that is not null would show the application's name.
    setWindowTitle(QString());
    Label1->show();
    ButonOK->show();
}

void Form2::ButonOK_Click() {
    if (StartRun(sequence_.run()))
        sequence_.ShowOptionsWindow();
    else
        sequence_.ShowResultsWindow();
}

void Form2::keyPressEvent(QKeyEvent* event) {
    if (IsPlainEnter(*event) && ButonOK->isVisible()) {
        ButonOK->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace talmiro
