#pragma once

#include <QDialog>

#include "project/import/merge_by_position.h"

class QPushButton;
class QRadioButton;

namespace quarnet {

// The "Add Special" dialog: whether the sites merged by position keep the
// open project's names ("Keep Original Site Name", the default) or take the
// names of the file added ("Change Site Name to Updated Name").
class AddSpecialDlg : public QDialog {
    Q_OBJECT

  public:
    explicit AddSpecialDlg(QWidget* parent = nullptr);

    ruvola::SiteNaming Naming() const;

    QRadioButton* KeepButton() const { return keep_; }
    QRadioButton* UpdateButton() const { return update_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    QRadioButton* keep_ = nullptr;
    QRadioButton* update_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace quarnet
