/*
 * Shows a list of output columns as rows of a grid and lets the user change the texts, the flags
 * and the number of rows. The constructor copies the list into columns_, Fill writes columns_ into
 * the grid, and ReadTable carries the grid back into columns_. Typed changes live only in the grid
 * until ReadTable runs, so both ApplyCount and accept call it before they resize the list or
 * close. Row 0 of the grid is the heading, so column i of the list is in row i + 1.
 */
#include "dialogs/custom_output_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/user_interface.h"
#include "grid/cell_input.h"
#include "grid/grid_widget.h"

namespace quarnet {

namespace {

constexpr int kLabelColumn = 0;
constexpr int kDescriptionColumn = 1;
constexpr int kShowColumn = 2;

}  // namespace

CustomOutputDlg::CustomOutputDlg(const ruvola::CustomOutputList& columns, QWidget* parent)
    : QDialog(parent), columns_(columns) {
    setWindowTitle(QStringLiteral("Custom Output"));
    count_ = new QLineEdit(QString::number(columns_.Count()), this);
    set_ = new QPushButton(QStringLiteral("Set"), this);
    connect(set_, &QPushButton::clicked, this, &CustomOutputDlg::ApplyCount);

    table_ = new GridWidget(this);
    table_->SetColumnCount(3);
    table_->SetFixedRowCount(1);
    // The grid needs its three columns before this call, and the width worked out below needs the
    // column sizes that Fill sets.
    Fill();

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Number of output columns:"), this));
    countRow->addWidget(count_);
    countRow->addWidget(set_);
    countRow->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomOutputDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(countRow);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    // Wide enough for the columns as they are, within reason.
    int width = 2 * table_->frameWidth() + 40;
    for (int c = 0; c < table_->ColumnCount(); ++c)
        width += table_->ColumnWidth(c);
    resize(std::clamp(width, 520, 900), 320);
}

void CustomOutputDlg::Fill() {
    table_->EndEditing();
    table_->BeginBulkUpdate();
    // One row more than there are columns, for the heading: 3 columns give 4 rows, with column 0
    // in row 1.
    table_->SetRowCount(columns_.Count() + 1);
    table_->SetCellText(0, kLabelColumn, QStringLiteral("Output Label"));
    table_->SetCellText(0, kDescriptionColumn, QStringLiteral("Output Description"));
    table_->SetCellText(0, kShowColumn, QStringLiteral("Show"));
    for (int i = 0; i < columns_.Count(); ++i) {
        const int row = i + 1;
        table_->SetCellText(row, kLabelColumn, QString::fromStdString(columns_.Label(i)));
        table_->SetCellText(row, kDescriptionColumn,
                            QString::fromStdString(columns_.Description(i)));
        table_->SetCellType(row, kShowColumn, CellType::Check);
        table_->SetChecked(row, kShowColumn, columns_.IsActive(i));
    }
    table_->EndBulkUpdate();
    table_->AutoSizeColumns();
    // Room for typing a label or a description.
    for (int c : {kLabelColumn, kDescriptionColumn})
        table_->SetColumnWidth(c, std::max(table_->ColumnWidth(c), 150));
}

// The reverse of Fill: the row count less the heading sets the list's length, so 4 rows make 3
// columns.
void CustomOutputDlg::ReadTable() {
    table_->EndEditing();
    const int rows = table_->RowCount() - 1;
    columns_.Resize(rows);
    for (int i = 0; i < rows; ++i) {
        const int row = i + 1;
        columns_.SetLabel(i, SingleLineText(table_->CellText(row, kLabelColumn)));
        columns_.SetDescription(i, SingleLineText(table_->CellText(row, kDescriptionColumn)));
        columns_.SetActive(i, table_->IsChecked(row, kShowColumn));
    }
}

void CustomOutputDlg::ApplyCount() {
    bool ok = false;
    const int count = count_->text().trimmed().toInt(&ok);
    // Both ends are allowed, so 0 and 1000 pass and 1001 is refused. An empty box or "3.5" fails
    // in toInt. A refused count leaves the list and the grid untouched.
    if (!ok || count < 0 || count > kMaxColumns) {
        ruvola::Ui().ShowMessage("Please enter an integer between 0 and " +
                                 std::to_string(kMaxColumns) + ".");
        count_->setFocus();
        count_->selectAll();
        return;
    }
    // What was typed into the rows so far is kept for the rows that stay.
    ReadTable();
    // With 5 rows and a count of 3, ReadTable stores all 5 and this drops the last two; Fill then
    // rebuilds the grid from what is left.
    columns_.Resize(count);
    Fill();
}

// "Set" has already written to columns_ by the time of a Cancel, so a caller takes Columns() only
// when the dialog was accepted.
void CustomOutputDlg::accept() {
    ReadTable();
    QDialog::accept();
}

}  // namespace quarnet
