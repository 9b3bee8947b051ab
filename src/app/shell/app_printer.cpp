/*
 * Keeps one QPrinter for the application, so that choices made in one print dialog carry over to
 * the next. ChoosePrinter repeats the dialog, or the hook set in its place, until the user cancels
 * or settles on a target.
 */
#include "shell/app_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>
#include <string>

#include "common/user_interface.h"

namespace quarnet {

namespace {

std::unique_ptr<QPrinter>& Held() {
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

PrintDialogHook& DialogHook() {
    static PrintDialogHook hook;
    return hook;
}

}  // namespace

QPrinter& AppPrinter() {
    std::unique_ptr<QPrinter>& printer = Held();
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

bool ChoosePrinter(QWidget* parent) {
    QPrinter& printer = AppPrinter();
    for (;;) {
        bool chosen = false;
        if (DialogHook()) {
            chosen = DialogHook()(printer, parent);
        } else {
            QPrintDialog dialog(&printer, parent);
            chosen = dialog.exec() == QDialog::Accepted;
        }
        if (!chosen) return false;
        // The print dialog writes over a file it is given without a word.
        const QString file = PrintedFile(printer);
        // Paper output gives an empty name and skips the question, as does a new file.
        if (file.isEmpty() || !QFileInfo::exists(file)) return true;
        const std::string question = QDir::toNativeSeparators(file).toStdString() +
                                     " already exists.\nDo you want to replace it?";
        if (ruvola::Ui().AskYesNo(question) == ruvola::UserInterface::Answer::Yes) return true;
        // No: the dialog again, to choose another file or to cancel.
    }
}

QString PrintedFile(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat) return QString();
    return printer.outputFileName();
}

void SetPrintDialogHook(PrintDialogHook hook) {
    DialogHook() = std::move(hook);
}

void ReleaseAppPrinter() {
    // Destroys the printer before static destruction would, and references obtained from
    // AppPrinter dangle afterwards.
    Held().reset();
}

}  // namespace quarnet
