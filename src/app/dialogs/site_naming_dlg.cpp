/*
 * Asks whether merged sites keep their names or take the updated ones; the caller runs the dialog
 * and, once it is accepted, reads the choice from Naming().
 */
#include "dialogs/site_naming_dlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarnet {

AddSpecialDlg::AddSpecialDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Add Special"));

    // Radio buttons in one parent form one exclusive group.
    keep_ = new QRadioButton(QStringLiteral("Keep Original Site Name"), this);
    update_ = new QRadioButton(QStringLiteral("Change Site Name to Updated Name"), this);
    // One button starts checked, so OK without a click still gives a definite answer,
    // KeepOriginal.
    keep_->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keep_);
    layout->addWidget(update_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ruvola::SiteNaming AddSpecialDlg::Naming() const {
    // Reading one button is enough, since the group is exclusive: update_ unchecked means keep_ is
    // checked.
    return update_->isChecked() ? ruvola::SiteNaming::UseUpdated : ruvola::SiteNaming::KeepOriginal;
}

}  // namespace quarnet
