#include "pages/cell_notes.h"

#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QWidget>

namespace quarnet {

void CellNotes::Refused(const QString& why, const QString& kept) {
    const QString text = QStringLiteral("Refused: %1. The cell keeps %2.")
                             .arg(why, kept.isEmpty() ? QStringLiteral("its value") : kept);
    if (pasting_) {
        if (refused_++ == 0) firstRefusal_ = text;
        return;
    }
    Show(text);
}

void CellNotes::Remark(const QString& text) {
    if (pasting_) {
        lastRemark_ = text;
        return;
    }
    Show(text);
}

void CellNotes::Taken() {
    // Whatever the bar said was about an earlier edit.
    if (!pasting_) Show(QString());
}

void CellNotes::Paste(bool starts) {
    if (starts) {
        pasting_ = true;
        refused_ = 0;
        firstRefusal_.clear();
        lastRemark_.clear();
        return;
    }
    pasting_ = false;
    if (refused_ == 1) {
        Show(firstRefusal_);
    } else if (refused_ > 1) {
        Show(QStringLiteral("%1 pasted values were refused and their cells keep their values. "
                            "The first: %2")
                 .arg(refused_)
                 .arg(firstRefusal_));
    } else if (!lastRemark_.isEmpty()) {
        Show(lastRemark_);
    } else {
        Show(QString());
    }
}

void CellNotes::Show(const QString& text) {
    // The tip goes up the page's parents to the main window, which shows it
    // in its status bar (an empty one clears the bar).
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(&page_, &tip);
}

}  // namespace quarnet
