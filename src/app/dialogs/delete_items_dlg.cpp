/*
 * Lets the user select entries of a list and returns their positions, leaving the removal to the
 * caller. Choose and ChooseSites both build the dialog, run it and pass on ChosenIndices;
 * ChooseSites first turns the project's sites into names, in project order, so a position in the
 * list is also a position in project.sites.
 */
#include "dialogs/delete_items_dlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "project/project.h"
#include "shell/message_box_ui.h"

namespace quarnet {

const QString DeleteItemsDlg::kDefaultCaption = QStringLiteral("Choose Items to Delete");

DeleteItemsDlg::DeleteItemsDlg(const QStringList& items, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    // An empty caption gets the default one, so the window has a title in either case.
    const QString title = caption.isEmpty() ? kDefaultCaption : caption;
    setWindowTitle(title);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("1051"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->addItems(items);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    // 166 x 177 dialog units, widened for a title the bar would cut.
    resize(std::max(250, TitleBarWidth(title)), 290);
}

std::vector<int> DeleteItemsDlg::ChosenIndices() const {
    std::vector<int> chosen;
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->isSelected()) chosen.push_back(i);
    }
    // The loop collects ascending rows, so this turns a selection of rows 1 and 4 from {1, 4} into
    // {4, 1}.
    std::sort(chosen.begin(), chosen.end(), std::greater<>());
    return chosen;
}

std::vector<int> DeleteItemsDlg::Choose(const QStringList& items, const QString& caption,
                                        QWidget* parent) {
    DeleteItemsDlg dialog(items, caption, parent);
    // Cancel gives the same empty result as OK with nothing selected; a caller cannot tell the two
    // apart.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.ChosenIndices();
}

std::vector<int> DeleteItemsDlg::ChooseSites(const ruvola::Project& project, int selected,
                                             QWidget* parent) {
    QStringList names;
    for (const ruvola::Site& site : project.sites)
        names << QString::fromStdString(site.name);
    DeleteItemsDlg dialog(names, kDefaultCaption, parent);
    // The item pointer used below exists only for a row in the list, so -1 or a position past the
    // end preselects nothing.
    if (selected >= 0 && selected < dialog.List()->count()) {
        dialog.List()->setCurrentRow(selected);
        dialog.List()->item(selected)->setSelected(true);
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.ChosenIndices();
}

}  // namespace quarnet
