#pragma once

#include <QDialog>

#include "project/custom_output_list.h"

class QLineEdit;
class QPushButton;

namespace quarnet {

class GridWidget;

// "Custom Output": the project's output columns, one row each with its label,
// its description and whether it is shown ("Show"). "Set" changes the number
// of columns (added ones are empty and not shown). The dialog works on a copy
// of the list: Columns() is the edited list after OK, and Cancel leaves the
// project as it was.
class CustomOutputDlg : public QDialog {
    Q_OBJECT

  public:
    // The most output columns a project can have here; every site carries a
    // flag per column.
    static constexpr int kMaxColumns = 1000;

    explicit CustomOutputDlg(const ruvola::CustomOutputList& columns, QWidget* parent = nullptr);

    void accept() override;

    // The edited columns (after OK).
    const ruvola::CustomOutputList& Columns() const { return columns_; }

    GridWidget* Table() const { return table_; }
    QLineEdit* CountEdit() const { return count_; }
    QPushButton* SetButton() const { return set_; }

  private:
    // "Set": the list resized to the count box's number, the rows rebuilt.
    void ApplyCount();
    // The rows' texts and check boxes into the list.
    void ReadTable();
    void Fill();

    ruvola::CustomOutputList columns_;
    GridWidget* table_ = nullptr;
    QLineEdit* count_ = nullptr;
    QPushButton* set_ = nullptr;
};

}  // namespace quarnet
