#pragma once

#include <QDialog>

namespace quarnet {

// The about box: the product picture (which carries the version) and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace quarnet
