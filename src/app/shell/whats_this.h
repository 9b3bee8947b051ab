#pragma once

#include <QString>

#include "common/enums.h"

// What's This texts: Shift+F1 (Help > What's This mode) and then a click on
// a menu item, a toolbar button or a part of a window shows what it is for.

namespace quarnet {

// What command `id` does, under its menu text `text` ("&Save\tCtrl+S"): the
// text without its mnemonic, its shortcut, and a sentence. Empty for a
// command without one.
QString CommandWhatsThis(int id, const QString& text);

// The empty work area of the main window, where project windows open.
QString WorkspaceWhatsThis();

// The status bar.
QString StatusBarWhatsThis();

// A page of a project window (the input or the output page of the mode).
// The controls on the page show it until they have a text of their own.
QString PageWhatsThis(ruvola::DisplayMode mode, bool output);

}  // namespace quarnet
