#include "document/iterator_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

#include "shell/file_names.h"

namespace quarnet {

namespace {

// How often the callback lets the window repaint and see a click on Cancel.
// The plain form calls back before every time step, far more often than that.
constexpr qint64 kEventIntervalMs = 40;

int ToInt(std::size_t n) {
    return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
}

}  // namespace

ruvola::IteratorResult RunIteratorWithProgress(const QString& projectPath, QWidget* parent) {
    QProgressDialog progress(QStringLiteral("Iterating the return flows..."),
                             QStringLiteral("Cancel"), 0, 1, parent);
    progress.setObjectName(QStringLiteral("returnFlowProgress"));
    progress.setWindowTitle(QStringLiteral("Return Flow Iterator"));
    // Modal, and shown at once: while events are processed, nothing else in
    // the application can start a command.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    progress.show();
    QCoreApplication::processEvents();

    QElapsedTimer sinceEvents;
    sinceEvents.start();
    bool first = true;
    ruvola::ReturnFlowIteratorOptions options;
    options.progress = [&](const ruvola::IteratorProgress& p) {
        if (first || p.stepsDone == p.stepCount || sinceEvents.elapsed() >= kEventIntervalMs) {
            first = false;
            progress.setMaximum(std::max(1, ToInt(p.stepCount)));
            progress.setValue(ToInt(p.stepsDone));
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        return progress.wasCanceled() ? ruvola::IteratorReply::Cancel
                                      : ruvola::IteratorReply::Continue;
    };
    return ruvola::RunReturnFlowIterator(LocalPath(projectPath), options);
}

}  // namespace quarnet
