#pragma once

#include <QString>

#include "engine/return_flow_iterator.h"

class QWidget;

namespace quarnet {

// Runs the return flow iterator on the project file at `projectPath` while a
// modal progress dialog (object name "returnFlowProgress") shows the time
// steps done out of the step count and offers Cancel, which stops the
// iteration at the next step.
//
// The iteration runs on the calling (user interface) thread: the project
// reader inside it may put a message to the user through Ui(), which shows
// message boxes. The progress callback keeps the window responsive by
// processing pending events, at most every few tens of milliseconds.
ruvola::IteratorResult RunIteratorWithProgress(const QString& projectPath, QWidget* parent);

}  // namespace quarnet
