#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "database/column_mapping.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace ruvola {
class CSQLDatabase;
}

namespace quarnet {

// "Configure DB": which table of the connected database the import reads,
// and which of its columns holds each site field. The tables and columns
// come from the database's catalogue; a table whose name holds a space is
// listed in square brackets. Choosing a table fills the column lists
// ("<skip>" first) and preselects the columns named as usual
// (ruvola::PreselectedColumn); a list with nothing selected maps no column.
// Opened again with the choice made before, it shows that choice.
class ConfigureDbDlg : public QDialog {
    Q_OBJECT

  public:
    ConfigureDbDlg(ruvola::CSQLDatabase& database, const ruvola::ColumnMapping& mapping,
                   QWidget* parent = nullptr);

    // The choice as it stands in the dialog.
    ruvola::ColumnMapping Mapping() const;

    // How the table list shows a table's name.
    static QString TableLabel(const QString& name);

    QComboBox* TableBox() const { return table_; }
    QComboBox* ColumnBox(ruvola::SiteField field) const {
        return columns_[static_cast<size_t>(field)];
    }
    QCheckBox* MetersBox() const { return meters_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    void ListTables(const QString& selected);
    // Refills the column lists for the table chosen; with `restore` the
    // columns of `mapping` are selected, otherwise the usual names.
    void ListColumns(const ruvola::ColumnMapping* restore);

    ruvola::CSQLDatabase& database_;
    QComboBox* table_ = nullptr;
    std::array<QComboBox*, ruvola::kSiteFieldCount> columns_{};
    QCheckBox* meters_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace quarnet
