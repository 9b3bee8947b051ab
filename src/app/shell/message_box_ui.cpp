#include "shell/message_box_ui.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace quarnet {

namespace {

const QString kTitle = QStringLiteral("Quarnet");

QString ToDisplayText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// The window a box belongs to: the active modal dialog or window, so the box
// stays on top of whatever the user is looking at.
QWidget* Owner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// A box put up while a command shows the wait cursor shows the arrow: the
// user is expected to act on it.
class ArrowWhileShown {
  public:
    ArrowWhileShown() : pushed_(QApplication::overrideCursor() != nullptr) {
        if (pushed_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileShown() {
        if (pushed_) QApplication::restoreOverrideCursor();
    }
    ArrowWhileShown(const ArrowWhileShown&) = delete;
    ArrowWhileShown& operator=(const ArrowWhileShown&) = delete;

  private:
    bool pushed_;
};

}  // namespace

void MessageBoxUi::ShowMessage(const std::string& text) {
    ArrowWhileShown arrow;
    QMessageBox::warning(Owner(), kTitle, ToDisplayText(text), QMessageBox::Ok);
}

void MessageBoxUi::ShowInformation(const std::string& text) {
    ArrowWhileShown arrow;
    QMessageBox::information(Owner(), kTitle, ToDisplayText(text), QMessageBox::Ok);
}

ruvola::UserInterface::Answer MessageBoxUi::AskYesNo(const std::string& text, bool withCancel) {
    ArrowWhileShown arrow;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    switch (
        QMessageBox::question(Owner(), kTitle, ToDisplayText(text), buttons, QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            // Closing the box counts as the safe answer: Cancel when offered, else No.
            return withCancel ? Answer::Cancel : Answer::No;
    }
}

bool MessageBoxUi::AskOkCancel(const std::string& text) {
    ArrowWhileShown arrow;
    return QMessageBox::question(Owner(), kTitle, ToDisplayText(text),
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

int MessageBoxUi::AskChoice(const std::string& title, const std::string& prompt,
                            const std::vector<std::string>& choices, int defaultChoice) {
    QStringList items;
    for (const std::string& c : choices)
        items << QString::fromStdString(c);
    if (items.isEmpty()) return -1;
    if (defaultChoice < 0 || defaultChoice >= items.size()) defaultChoice = 0;
    ArrowWhileShown arrow;
    QInputDialog dialog(Owner());
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setLabelText(ToDisplayText(prompt));
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(items[defaultChoice]);
    // A short prompt makes a narrow box whose title bar cuts the title off.
    // The dialog's layout sizes it to its contents when it is shown: the
    // prompt's label is made as wide as the title needs.
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setMinimumWidth(TitleBarWidth(dialog.windowTitle()));
    }
    if (dialog.exec() != QDialog::Accepted) return -1;
    return static_cast<int>(items.indexOf(dialog.textValue()));
}

int TitleBarWidth(const QString& title) {
    // The title in the title bar's font, and room for the window's icon and
    // its buttons on either side of it.
    constexpr int kIconAndButtons = 160;
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    return metrics.horizontalAdvance(title) + kIconAndButtons;
}

}  // namespace quarnet
