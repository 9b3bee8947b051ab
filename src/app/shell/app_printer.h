#pragma once

class QPrinter;

namespace quarnet {

// The printer and page every printing uses: File > Print Setup (Page Setup)
// changes it, and tables, output pages and charts print with it, so a paper
// size or orientation chosen once holds for the whole session. Made on first
// use.
QPrinter& AppPrinter();

// Lets the printer go (the application does so as it ends); the next use
// makes a new one with the system's defaults.
void ReleaseAppPrinter();

}  // namespace quarnet
