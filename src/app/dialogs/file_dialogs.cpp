/*
 * Asks the user for file and folder names through Qt's dialogs, behind an object that can be
 * replaced. Callers go through Dialogs(), which returns the installed object or, when there is
 * none, the built-in one.
 */
#include "dialogs/file_dialogs.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace quarnet {

namespace {
FileDialogs systemDialogs;
// Null stands for "use systemDialogs"; Dialogs() tests it on every call, so a change takes effect
// at the next question.
FileDialogs* currentDialogs = nullptr;
}  // namespace

QString FileDialogs::GetOpenFileName(QWidget* parent, const QString& title, const QString& filter) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

QString FileDialogs::GetSaveFileName(QWidget* parent, const QString& title,
                                     const QString& suggestedPath, const QString& filter,
                                     const QString& defaultSuffix) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Holds from the start, because filterSelected reports only a later choice of file type by the
    // user.
    dialog.setDefaultSuffix(defaultSuffix);
    // A name typed without an extension takes the one of the type chosen
    // ("NetCDF (*.nc)" gives ".nc"); "All Files (*)" keeps the default.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, defaultSuffix](const QString& filter) {
            // Captures the first extension inside the brackets: "Images (*.png *.jpg)" gives
            // "png". The expression is built once and shared by later calls.
            static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)"));
            const QRegularExpressionMatch match = pattern.match(filter);
            dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : defaultSuffix);
        });
    if (!suggestedPath.isEmpty()) dialog.selectFile(suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

QString FileDialogs::GetExistingDirectory(QWidget* parent, const QString& title) {
    QFileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

FileDialogs& Dialogs() {
    return currentDialogs ? *currentDialogs : systemDialogs;
}

// Only the pointer is kept, so the object must stay alive until another one or nullptr is
// installed.
void SetFileDialogs(FileDialogs* dialogs) {
    currentDialogs = dialogs;
}

}  // namespace quarnet
