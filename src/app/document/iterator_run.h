#pragma once

#include <QString>

#include "engine/return_flow_iterator.h"

class QWidget;

namespace quarnet {

// Runs the return flow iterator on the project file at `projectPath` while a
// modal progress dialog (object name "returnFlowProgress") shows the time
// steps done out of the step count and offers Cancel, which stops the
// iteration within moments.
//
// The iteration is driven from the calling (user interface) thread: the
// project reader inside it may put a message to the user through Ui(), which
// shows message boxes, and the sites' walks on worker threads hand their
// messages to this thread. The progress callback, called on this thread every
// few tens of milliseconds, keeps the window responsive by processing pending
// events.
ruvola::IteratorResult RunIteratorWithProgress(const QString& projectPath, QWidget* parent);

}  // namespace quarnet
