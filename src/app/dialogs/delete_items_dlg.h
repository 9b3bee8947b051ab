#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

namespace ruvola {
struct Project;
}

class QListWidget;
class QPushButton;

namespace quarnet {

// "Choose Items to Delete": a list of items (site names, pumping records)
// from which the user picks any number with the usual extended selection
// (click, Shift+click for a run, Ctrl+click to add or drop one). The caller
// removes what was chosen. The dialog is wide enough for its title to show
// whole.
class DeleteItemsDlg : public QDialog {
    Q_OBJECT

  public:
    static const QString kDefaultCaption;  // "Choose Items to Delete"

    explicit DeleteItemsDlg(const QStringList& items, const QString& caption = kDefaultCaption,
                            QWidget* parent = nullptr);

    // The positions (in `items`) of the chosen entries, highest first, so
    // that removing them one after the other never moves one still to be
    // removed. Empty when nothing is selected.
    std::vector<int> ChosenIndices() const;

    // Shows the dialog; the chosen positions, highest first, on OK and
    // nothing on Cancel.
    static std::vector<int> Choose(const QStringList& items, const QString& caption,
                                   QWidget* parent);
    // Choose over the names of the project's sites (Delete Wells), with the
    // site `selected` (the one the page shows, -1 for none) chosen already.
    static std::vector<int> ChooseSites(const ruvola::Project& project, int selected,
                                        QWidget* parent);

    QListWidget* List() const { return list_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace quarnet
