#include "shell/app_printer.h"

#include <QPrintDialog>
#include <QPrinter>
#include <memory>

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
    if (DialogHook()) return DialogHook()(AppPrinter(), parent);
    QPrintDialog dialog(&AppPrinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}

void SetPrintDialogHook(PrintDialogHook hook) {
    DialogHook() = std::move(hook);
}

void ReleaseAppPrinter() {
    Held().reset();
}

}  // namespace quarnet
