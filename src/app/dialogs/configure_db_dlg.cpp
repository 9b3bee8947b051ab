/*
 * Lets the user choose a database table and say which of its columns holds each site field. The
 * constructor builds the boxes, lists the tables and restores an earlier mapping; choosing another
 * table afterwards lists that table's columns afresh. Mapping reads the result back from the
 * boxes, which are the only place the choices are kept. Database errors are shown as messages and
 * leave the boxes concerned empty.
 */
#include "dialogs/configure_db_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "common/user_interface.h"
#include "database/sql_exception.h"
#include "database/sql_recordset.h"

namespace quarnet {

using ruvola::SiteField;

namespace {

// The field labels, in the order of ruvola::SiteField.
const char* const kFieldLabels[ruvola::kSiteFieldCount] = {
    "Site Name:",
    "Site Description:",
    "Distance From Well to River (X):",
    "Distance Between the Parallel No-Flow Boundary and the River (W, Alluvial Aquifer):",
    "Distance Between the Well and the Perpendicular No-Flow Boundary (B):",
    "Transmissivity (100k gpd):",
    "Specific Yield:",
    "SDF:",
};

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

ConfigureDbDlg::ConfigureDbDlg(ruvola::CSQLDatabase& database, const ruvola::ColumnMapping& mapping,
                               QWidget* parent)
    : QDialog(parent), database_(database) {
    setWindowTitle(QStringLiteral("Configure DB"));

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    table_ = new QComboBox(this);
    form->addRow(QStringLiteral("Table:"), table_);
    // The index k ties together the label, the box in columns_ and the SiteField value, so all
    // three must keep the same order.
    for (int k = 0; k < ruvola::kSiteFieldCount; ++k) {
        auto* box = new QComboBox(this);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setMinimumContentsLength(16);
        columns_[static_cast<size_t>(k)] = box;
        auto* label = new QLabel(QString::fromLatin1(kFieldLabels[k]), this);
        label->setBuddy(box);
        form->addRow(label, box);
    }
    meters_ = new QCheckBox(QStringLiteral("Distance units are in meters"), this);
    meters_->setChecked(mapping.distancesInMeters);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(meters_);
    layout->addWidget(buttons);

    // The tables come first because ListColumns reads the current table. The signal is connected
    // only after both calls: filling the table box changes its index, which would otherwise list
    // columns without the saved mapping.
    ListTables(FromUtf8(mapping.table));
    ListColumns(&mapping);
    // Only a table the user chooses gets the usual names preselected.
    connect(table_, &QComboBox::currentIndexChanged, this, [this] { ListColumns(nullptr); });
}

// The brackets are for display only: "Well Data" is shown as "[Well Data]", while the plain name
// is kept as the item's data.
QString ConfigureDbDlg::TableLabel(const QString& name) {
    return name.contains(QLatin1Char(' ')) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
}

void ConfigureDbDlg::ListTables(const QString& selected) {
    std::vector<std::string> tables;
    try {
        tables = ruvola::CSQLRecordset::ListTables(database_);
    } catch (const ruvola::CSQLException& e) {
        ruvola::Ui().ShowMessage("Unable to read tables\n\n" + e.UserText());
        // The table box stays empty with index -1, so the ListColumns call that follows clears the
        // column boxes and returns.
        return;
    }
    for (const std::string& table : tables) {
        const QString name = FromUtf8(table);
        // The real name goes with the label: the statement quotes it itself.
        table_->addItem(TableLabel(name), name);
    }
    // The search goes by the stored plain name, since the label may carry brackets. If the saved
    // table is gone, the first one is selected; with no tables the index is -1.
    const int index = table_->findData(selected);
    table_->setCurrentIndex(index >= 0 ? index : (table_->count() > 0 ? 0 : -1));
}

void ConfigureDbDlg::ListColumns(const ruvola::ColumnMapping* restore) {
    // Clearing comes before anything that can fail, so columns of the previously chosen table
    // never remain beside a new one.
    for (QComboBox* box : columns_)
        box->clear();
    if (table_->currentIndex() < 0) return;
    const std::string table = table_->currentData().toString().toStdString();
    std::vector<std::string> columns;
    try {
        columns = ruvola::CSQLRecordset::ListColumns(database_, table);
    } catch (const ruvola::CSQLException& e) {
        ruvola::Ui().ShowMessage("Unable to read columns\n\n" + e.UserText());
        return;
    }
    // Saved columns are restored only for the table they belong to. When ListTables fell back to
    // another table, the usual names are preselected instead.
    const bool sameTable = restore && restore->table == table;
    for (int k = 0; k < ruvola::kSiteFieldCount; ++k) {
        QComboBox* box = columns_[static_cast<size_t>(k)];
        box->addItem(QString::fromLatin1(ruvola::kSkipColumn));
        for (const std::string& column : columns)
            box->addItem(FromUtf8(column));
        const auto field = static_cast<SiteField>(k);
        if (sameTable) {
            // A saved column that the table no longer has gives -1, which leaves the box blank
            // instead of on the skip entry that adding items had made current.
            box->setCurrentIndex(box->findText(FromUtf8(restore->Column(field)), Qt::MatchExactly));
        } else {
            const int usual = ruvola::PreselectedColumn(field, columns);
            // The skip entry takes index 0, so column 2 of the list is entry 3 in the box. Without
            // a usual match the box is left blank, which differs from choosing to skip.
            box->setCurrentIndex(usual >= 0 ? usual + 1 : -1);
        }
    }
}

ruvola::ColumnMapping ConfigureDbDlg::Mapping() const {
    ruvola::ColumnMapping mapping;
    // The table name is taken from the item's data, so the brackets of the label never reach the
    // mapping.
    if (table_->currentIndex() >= 0) mapping.table = table_->currentData().toString().toStdString();
    for (int k = 0; k < ruvola::kSiteFieldCount; ++k) {
        const QComboBox* box = columns_[static_cast<size_t>(k)];
        // A blank box leaves its field as a new ColumnMapping has it, whereas a chosen skip entry
        // is stored as its text, like a column name.
        if (box->currentIndex() >= 0) {
            mapping.Column(static_cast<SiteField>(k)) = box->currentText().toStdString();
        }
    }
    mapping.distancesInMeters = meters_->isChecked();
    return mapping;
}

}  // namespace quarnet
