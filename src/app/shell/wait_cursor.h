#pragma once

#include <QApplication>

namespace quarnet {

// Shows the wait cursor for as long as it lives (long work on the user
// interface's thread). Message boxes put up meanwhile still show the arrow.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace quarnet
