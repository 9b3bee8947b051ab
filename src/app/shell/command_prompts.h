#pragma once

#include <QString>

namespace quarnet {

// The status-bar prompt of a command and, after a line feed, its short
// tool-tip name ("Open an existing document\nOpen"). Empty for commands
// without a prompt.
QString CommandPrompt(int id);

// The prompt's first line, shown in the status bar.
QString StatusPrompt(int id);

// The tool tip: the prompt's second line, or the first when there is none.
QString ToolTipPrompt(int id);

}  // namespace quarnet
