/*
 * Edits the daily and monthly response lists of one site on working copies, so the project keeps
 * its values until OK. The constructor copies both lists, and BuildHalf makes the controls for
 * each and shows the values through Fill. Set resizes a copy and fills its table again. On OK,
 * accept checks both counts, has ReadTable parse the cells into the copies, then stores them in
 * the site.
 */
#include "dialogs/urf_set_dlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/user_interface.h"
#include "grid/cell_input.h"
#include "grid/grid_widget.h"
#include "grid/number_text.h"
#include "grid/table_context_menu.h"
#include "project/project.h"

namespace quarnet {

URFSetDlg::URFSetDlg(ruvola::Project& project, int siteIndex, QWidget* parent)
    : QDialog(parent), project_(project), siteIndex_(siteIndex) {
    // An index outside the list makes at() throw std::out_of_range; a negative one becomes a huge
    // size_t and throws too.
    const ruvola::Site& site = project.sites.at(static_cast<size_t>(siteIndex));
    setWindowTitle(QStringLiteral("Set Unit Response Function Data For ") +
                   QString::fromStdString(site.name));
    // The copies come before BuildHalf, which shows each list's size and values.
    daily_.list = site.dailyUrf;
    daily_.maxCount = kMaxDailyPeriods;
    monthly_.list = site.monthlyUrf;
    monthly_.maxCount = kMaxMonthlyPeriods;

    auto* halves = new QHBoxLayout;
    halves->addWidget(BuildHalf(daily_, QStringLiteral("Daily URF")));
    halves->addWidget(BuildHalf(monthly_, QStringLiteral("Monthly URF")));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &URFSetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(halves, 1);
    layout->addWidget(buttons);
    // 311 x 230 dialog units.
    resize(470, 380);
}

QWidget* URFSetDlg::BuildHalf(Half& half, const QString& title) {
    auto* box = new QGroupBox(title, this);
    half.count = new QLineEdit(QString::number(half.list.size()), box);
    half.count->setMinimumWidth(70);
    half.set = new QPushButton(QStringLiteral("Set"), box);
    half.table = new GridWidget(box);
    half.table->SetColumnCount(2);
    half.table->SetFixedRowCount(1);
    half.table->SetFixedColumnCount(1);
    half.table->setContextMenuPolicy(Qt::CustomContextMenu);
    GridWidget* table = half.table;
    // An edited value shows again as typed until OK reads it, unless it is a
    // number no project file can hold ("inf", 1e999): that edit is refused.
    table->SetEndEditHandler([table](int row, int col) {
        if (!ReadCellNumber(table->CellText(row, col))) return false;
        table->AutoSizeColumns();
        return true;
    });
    connect(table, &QWidget::customContextMenuRequested, this,
            [this, table](const QPoint& pos) { ShowContextMenu(table, pos); });
    // The lambda keeps a reference to half, so BuildHalf must be given a member such as daily_,
    // not a local that ends before the button does.
    connect(half.set, &QPushButton::clicked, this, [this, &half] { ApplyCount(half); });
    Fill(half);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Number of Periods:"), box));
    countRow->addWidget(half.count, 1);
    countRow->addWidget(half.set);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(countRow);
    layout->addWidget(half.table, 1);
    return box;
}

// Blanks around the number are dropped, so " 24 " gives 24, while an empty box, "12.5" or "-1"
// fails. The refused text is left selected, ready to be typed over.
bool URFSetDlg::ReadCount(const Half& half, int& count) const {
    bool ok = false;
    count = half.count->text().trimmed().toInt(&ok);
    if (ok && count >= 0 && count <= half.maxCount) return true;
    ruvola::Ui().ShowMessage("Please enter an integer between 0 and " +
                             std::to_string(half.maxCount) + ".");
    half.count->setFocus();
    half.count->selectAll();
    return false;
}

void URFSetDlg::ApplyCount(Half& half) {
    int count = 0;
    if (!ReadCount(half, count)) return;
    half.list.resize(static_cast<size_t>(count), 0.0);
    Fill(half);
}

void URFSetDlg::Fill(Half& half) {
    GridWidget& table = *half.table;
    table.EndEditing();
    table.BeginBulkUpdate();
    // One row more than there are values, for the headings: 3 values make 4 rows, and list[0]
    // stands in row 1 as period 1.
    table.SetRowCount(static_cast<int>(half.list.size()) + 1);
    table.SetCellText(0, 0, QStringLiteral("Time Period"));
    table.SetCellText(0, 1, QStringLiteral("URF"));
    for (size_t i = 0; i < half.list.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        table.SetCellText(row, 0, QString::number(row));
        table.SetCellText(row, 1, QString::fromStdString(GeneralNumberText(half.list[i])));
    }
    table.EndBulkUpdate();
    table.AutoSizeColumns();
}

void URFSetDlg::ReadTable(Half& half) {
    GridWidget& table = *half.table;
    // Stops at the shorter of table and list, so neither is read past its end. Row 1 goes to
    // list[0], and a cell without a readable number is stored as 0.
    for (int row = 1; row < table.RowCount() && row <= static_cast<int>(half.list.size()); ++row) {
        half.list[static_cast<size_t>(row - 1)] =
            ReadCellNumber(table.CellText(row, 1)).value_or(0.0);
    }
}

void URFSetDlg::accept() {
    daily_.table->EndEditing();
    monthly_.table->EndEditing();
    // The count boxes must hold numbers, as when the dialog checks its fields.
    int count = 0;
    // A bad daily count ends the check before the monthly one, so a single message appears and the
    // dialog stays open with the site unchanged. The numbers are only checked here: the lists keep
    // the length they already have.
    if (!ReadCount(daily_, count) || !ReadCount(monthly_, count)) return;
    ReadTable(daily_);
    ReadTable(monthly_);
    ruvola::Site& site = project_.sites.at(static_cast<size_t>(siteIndex_));
    site.dailyUrf = daily_.list;
    site.monthlyUrf = monthly_.list;
    QDialog::accept();
}

void URFSetDlg::ShowContextMenu(GridWidget* table, const QPoint& pos) {
    // Only Copy and Paste mean something in these tables.
    RunTableContextMenu(this, table->viewport()->mapToGlobal(pos), {daily_.table, monthly_.table},
                        {TableCommand::SelectAll, TableCommand::Print});
}

}  // namespace quarnet
