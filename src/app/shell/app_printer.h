#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace quarnet {

// The printer and page every printing uses: File > Print Setup (Page Setup)
// changes it, and tables, output pages and charts print with it, so a paper
// size or orientation chosen once holds for the whole session. Made on first
// use.
QPrinter& AppPrinter();

// The print dialog over AppPrinter, for printing from `parent`; returns
// whether to print. Printing into a file that exists already (a PDF) asks
// first whether to replace it; No shows the dialog again.
bool ChoosePrinter(QWidget* parent);

// The file `printer` writes into (a PDF), or the empty text when it prints
// on paper.
QString PrintedFile(const QPrinter& printer);

// Replaces the print dialog (tests, batch printing): the hook sets up the
// printer and returns whether to print. An empty hook restores the dialog.
using PrintDialogHook = std::function<bool(QPrinter& printer, QWidget* parent)>;
void SetPrintDialogHook(PrintDialogHook hook);

// Lets the printer go (the application does so as it ends); the next use
// makes a new one with the system's defaults.
void ReleaseAppPrinter();

}  // namespace quarnet
