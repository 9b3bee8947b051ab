#pragma once

#include <QString>

class QWidget;

namespace quarnet {

// Where the app asks the user for a file name. The app uses the system's file
// dialogs; the GUI tests install a scripted answerer, since a modal dialog
// would stop a headless test. Filters are in Qt's notation ("Name (*.ext);;...").
class FileDialogs {
  public:
    virtual ~FileDialogs() = default;

    // Returns the chosen existing file, or the empty text when cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter);

    // Returns the chosen file name to write (with an extension added when the
    // user typed none: that of the file type chosen in the dialog, else
    // `defaultSuffix`), or the empty text when cancelled.
    virtual QString GetSaveFileName(QWidget* parent, const QString& title,
                                    const QString& suggestedPath, const QString& filter,
                                    const QString& defaultSuffix);

    // Returns the chosen existing folder, or the empty text when cancelled.
    virtual QString GetExistingDirectory(QWidget* parent, const QString& title);
};

// The process-wide file dialogs; never null (the system's when none installed).
FileDialogs& Dialogs();

// Installs `dialogs` (not owned); nullptr restores the system's.
void SetFileDialogs(FileDialogs* dialogs);

}  // namespace quarnet
