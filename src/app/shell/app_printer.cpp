#include "shell/app_printer.h"

#include <QPrinter>
#include <memory>

namespace quarnet {

namespace {

std::unique_ptr<QPrinter>& Held() {
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

}  // namespace

QPrinter& AppPrinter() {
    std::unique_ptr<QPrinter>& printer = Held();
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

void ReleaseAppPrinter() {
    Held().reset();
}

}  // namespace quarnet
