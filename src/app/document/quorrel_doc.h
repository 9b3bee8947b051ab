#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <string>

#include "common/enums.h"
#include "document/display_settings.h"
#include "document/update_hint.h"
#include "project/project.h"
#include "shell/command_target.h"

class QWidget;

namespace quarnet {

class CQuorrelView;
class ProjectTemplate;

// One open project: its path name, its modified flag, its windows and the
// commands that act on the whole project. It tells its windows what to refresh
// through the `Updated` signal.
//
// The document owns its project record for as long as a window shows it;
// pages and dialogs edit it in place. Project files are read and written
// through the seam below; how the project is shown (the display settings)
// goes to a file of its own beside the project file.
class CQuorrelDoc : public QObject {
    Q_OBJECT

  public:
    explicit CQuorrelDoc(QObject* parent = nullptr);
    ~CQuorrelDoc() override;

    // Full path of the project file; empty for a new, never saved project.
    const QString& PathName() const { return pathName_; }

    // Sets the path name. A path of more than three characters that does not
    // end in "dsi" gets those three characters replaced by "dsi": a project read
    // from a text or Ambrel file is saved as a project file of the same name.
    // Such a renamed path marks the project as changed and stays off the
    // recent-file list. Shorter paths are used as they are.
    virtual void SetPathName(const QString& path, bool addToRecentList = true);

    // The window title: the full path name once the project has one, otherwise
    // `title` (a new project's "RUVOLA1", "RUVOLA2", ...).
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title);

    // Whether the project differs from its file: a change that went on the
    // undo stack and has not been undone or saved, or a change made outside
    // the stack (an import, a merge) since the last save.
    bool IsModified() const { return changedOutsideStack_ || !undoStack_.isClean(); }
    // True marks a change made outside the undo stack (the results no longer
    // belong to the project); false (after a save) marks the project and the
    // undo stack's current step as saved.
    void SetModifiedFlag(bool modified = true);

    // The user's changes to the project, as steps that can be undone.
    QUndoStack& UndoStack() { return undoStack_; }
    // Does `edit` (through its redo) and puts it on the undo stack, which owns
    // it from then on.
    void PushEdit(QUndoCommand* edit);
    // Forgets every step: after a change that the steps cannot be undone
    // across (a model run, a change of mode). The modified flag stays as it
    // was; the results no longer belong to the project.
    void ClearUndo();

    ruvola::Project& GetProject() { return project_; }
    const ruvola::Project& GetProject() const { return project_; }
    ruvola::DisplayMode Mode() const { return project_.displayMode; }
    bool CopyIncludesHeader() const { return project_.copyIncludesHeader; }

    // Folder of the application's executable, ending with "/". The run control
    // starts the runner from it.
    const QString& ProgramFolder() const { return programFolder_; }

    // How the project is shown. The pages change these in place and call
    // WriteDisplaySettings themselves.
    DisplaySettings& Settings() { return settings_; }
    const DisplaySettings& Settings() const { return settings_; }
    // Reads the display-settings file `path` over the current settings. A
    // missing or short file leaves what it does not hold as it was.
    void ReadDisplaySettings(const QString& path);
    // Writes the settings beside the project's file (its path name with
    // ".dsa" in place of ".dsi"), replacing that file whole. False when the
    // file could not be written, or when the project has no project file of
    // its own: never saved, or opened from a text or Ambrel file and not saved
    // since (the project file of that name, if there is one, is not this
    // project's, nor are its display settings).
    bool WriteDisplaySettings() const;

    // The project file beside which the project's charts keep their
    // settings: the path name once the project has a project file of its
    // own (see WriteDisplaySettings), else the empty text (none kept).
    QString ChartSettingsProject() const { return ownsFile_ ? pathName_ : QString(); }

    // Whether the results shown may not belong to the input on screen. They
    // belong to the project as it stood when they were made: as read back
    // after a model run in this window, or as opened from a project file
    // whose complete model output file (".dso") was written after it. Undoing
    // back to that state puts them in step again, whatever was saved since;
    // any other state, a change made outside the undo stack (an import, a
    // merge, a change of mode) and an output file cut short leave them out of
    // step until the next run.
    bool IsOutputStale() const;
    // The results just read back from a model run belong to the project as it
    // stands. The steps before cannot be undone from here (a step that holds
    // the whole project would bring back results that are not its own): the
    // undo stack is cleared, as ClearUndo does.
    void MarkResultsCurrent();

    // The framework's document flows.
    bool OnNewDocument();
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument(const QString& path);

    // Asks "Save changes to <title>?" when the project has unsaved changes and
    // saves on Yes. False when the user cancelled or the save failed: the
    // caller must then not close the project.
    bool SaveModified();
    // Save: to the path name, or through the Save As dialog when there is none
    // or the file is read-only.
    bool DoFileSave();
    // Save As: `path` empty asks the user for a name. With `replace` the
    // document takes the new name.
    bool DoSave(const QString& path, bool replace = true);
    // Closes every window of this document without asking anything.
    void OnCloseDocument();

    // Tells every window of this document what to refresh.
    void UpdateAllViews(UpdateHint hint);

    // Show All Wells In Output: sets every site's first output flag.
    void ShowAllWellsInOutput();
    // Sort Sites: orders the sites by name, byte by byte, so upper-case
    // letters come before lower-case ones. Sites of equal names may swap.
    void SortSites();

    // Execute: applies the project's year type to every site's record series
    // again, then runs the model on the project file in the run dialog.
    void Execute();

    // Add to Project: asks for a project, text or Ambrel file and merges it
    // into the project by site name, as one step of the undo stack ("Add to
    // Project") once a file was chosen. The importers put their questions and
    // messages to the user through Ui(). The windows refresh.
    void AddToProject();
    // Add Special: asks whether the sites keep their names and for a file,
    // and merges it into the project by position, as one step ("Add
    // Special"; sites read before a failure stay merged).
    void AddSpecial();
    // Add From DB: the "Import from Database" dialog for this project. Each
    // import it makes is one step on the undo stack.
    void AddFromDb();
    // Return Flow Iterator: offers to save a changed project, then iterates
    // its project file with a progress dialog; the results are the files
    // "NAME_iter.dsi" and "NAME_iter.dso" beside it. This document's project
    // is not changed. The outcome is told to the user: the failure's message,
    // or the files written; a cancelled iteration leaves nothing behind.
    void RunReturnFlowIterator();
    // Blanks the months of every site's record series (pumping, well and
    // recharge records and their metadata) that fall outside the water years
    // of the project's year type.
    void ApplyYearType();
    // Reads the model output file `path` (".dso") into the project's sites
    // and rebuilds the run totals. Returns the empty text or the message; a
    // missing or unreadable file changes nothing and says nothing.
    std::string ReadModelOutputFile(const QString& path);

    // Writes the project as it stands to `path` (with its unit response
    // function file beside it) for a model run, leaving the project's own
    // file, its name and its modified flag alone. Returns the empty text or
    // the message.
    std::string WriteRunCopy(const QString& path);

    // Sets the project's mode, opens a new window for this document (whose
    // sheet has the pages of that mode) and closes all its older windows. The
    // path name and the modified flag stay as they were.
    void ReopenInMode(ruvola::DisplayMode mode);

    // The windows showing this document, oldest first.
    const QList<CQuorrelView*>& Views() const { return views_; }
    void AddView(CQuorrelView* view);
    void RemoveView(CQuorrelView* view);

    ProjectTemplate* Template() const { return template_; }
    void SetTemplate(ProjectTemplate* projectTemplate) { template_ = projectTemplate; }

    // The project commands of the Functions menu.
    CommandTarget& Commands() { return commands_; }

  signals:
    void Updated(quarnet::UpdateHint hint);
    void TitleChanged(const QString& title);
    // The modified flag, the mode or a menu check mark may have changed.
    void StateChanged();
    // A path name that belongs on the recent-file list.
    void RecentFileAdded(const QString& path);
    // The last window of this document has closed; the document is done.
    void Closed();

  protected:
    // The seam to the project file reader and writer. Each returns the empty
    // text on success and otherwise the message for the user. `askYearType`
    // lets the reader ask for the year type of a file that does not say. The
    // reader sets `whole` to false when the project took in only part of the
    // file (it stopped at damage, or skipped a part it could not read).
    virtual std::string ReadProjectFile(const QString& path, bool askYearType, bool& whole);
    virtual std::string WriteProjectFile(const QString& path);

  private:
    void RegisterCommands();
    // The window that dialogs of this document's commands belong to.
    QWidget* DialogParent() const;
    void UpdateFrameTitles();
    void ToggleDisplayMode();
    // Reads `path` into the project, remembering a file read only in part.
    std::string Read(const QString& path, bool askYearType);
    // The settings beside the project file `projectFile`.
    bool WriteDisplaySettingsBeside(const QString& projectFile) const;
    // Before the first save over a file read only in part: copies the file
    // and its unit response function file to free ".bak" names beside them.
    // Returns the empty text or the message; `kept` gets the copies made.
    std::string KeepBackups(const QString& path, QStringList& kept) const;

    QString pathName_;
    // Whether the path name is a project file this project was read from or
    // saved to, so that its display settings belong beside it.
    bool ownsFile_ = false;
    QString title_;
    // A change the undo stack does not hold (an import, a merge) since the
    // last save.
    bool changedOutsideStack_ = false;
    QUndoStack undoStack_;
    // The undo stack's index at the state the results belong to (0: the
    // stack was cleared there); -1 while no state is known to.
    int resultsIndex_ = -1;
    ruvola::Project project_;
    QString programFolder_;
    DisplaySettings settings_;
    // Files this project was read from only in part. Saving over one of them
    // as it stands would silently drop what was not read, so the first save
    // over it keeps the old file as a backup.
    QStringList partlyRead_;
    QList<CQuorrelView*> views_;
    ProjectTemplate* template_ = nullptr;
    CommandTarget commands_;
};

}  // namespace quarnet
