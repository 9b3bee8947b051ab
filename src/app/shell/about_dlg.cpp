/*
 * Builds the dialog from a picture above an OK button, whose click accepts and closes it.
 */
#include "shell/about_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "shell/product_art.h"

namespace quarnet {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About CORVASH RUVOLA"));
    auto* picture = new QLabel(this);
    picture->setPixmap(ProductPicture());
    picture->setAlignment(Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(buttons);
    // Ties the dialog to its size hint, so it fits the picture and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace quarnet
