#pragma once

#include <QDialog>

#include "database/column_mapping.h"
#include "database/database_selection.h"

class QLabel;
class QPushButton;

namespace quarnet {

class CQuorrelDoc;

// "Import from Database": the user picks an Access file ("Select Access") or
// a folder of dBase tables ("Select dBase"), which is registered as the data
// source "RUVOLA_DB" and connected; maps the columns of one of its tables to
// the site fields ("Configure Columns", ConfigureDbDlg); and adds or updates
// one site of the document's project per distinct row ("Build Input").
// Each Build Input is one step on the document's undo stack; one that fails
// shows why and leaves the project as it was. The connection lasts as long as
// the dialog; the column choice until another database is selected.
class ImportFromDbDlg : public QDialog {
    Q_OBJECT

  public:
    explicit ImportFromDbDlg(CQuorrelDoc& doc, QWidget* parent = nullptr);
    ~ImportFromDbDlg() override;

    // The buttons' actions.
    void SelectAccess();
    void SelectDbase();
    void ConfigureColumns();
    void BuildInput();

    const ruvola::ColumnMapping& Mapping() const { return mapping_; }
    QLabel* CurrentText() const { return current_; }
    QPushButton* Button(const QString& text) const;

  private:
    // Shows a selection's message and where the import now reads from.
    void AfterSelection(const std::string& message);

    CQuorrelDoc& doc_;
    ruvola::DatabaseSelection selection_;
    ruvola::ColumnMapping mapping_;
    QLabel* current_ = nullptr;
    QPushButton* configure_ = nullptr;
    QPushButton* build_ = nullptr;
};

}  // namespace quarnet
