#include "document/quorrel_doc.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <istream>

#include "common/user_interface.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/site_naming_dlg.h"
#include "document/document_edit.h"
#include "document/iterator_run.h"
#include "document/model_run_dlg.h"
#include "document/quorrel_view.h"
#include "document/site_list_edits.h"
#include "project/atomic_file.h"
#include "project/file_text.h"
#include "project/import/add_to_project.h"
#include "project/import/merge_by_position.h"
#include "project/project_file_reader.h"
#include "project/project_file_writer.h"
#include "project/urf_file.h"
#include "shell/app_settings.h"
#include "shell/child_frame.h"
#include "shell/command_ids.h"
#include "shell/file_names.h"
#include "shell/project_template.h"
#include "shell/wait_cursor.h"
#include "timeseries/errors.h"

namespace quarnet {

using ruvola::DisplayMode;
using ruvola::Ui;
using Answer = ruvola::UserInterface::Answer;

namespace {

// Replaces the last three characters of `path` by `extension` (three letters).
QString WithLastThree(const QString& path, const QString& extension) {
    return path.left(path.size() - 3) + extension;
}

const QString kMergeFileTitle = QStringLiteral("Choose a model data input file.");

// One spelling per file, so that a save can tell it is over a file read earlier.
QString Normalized(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A regular file (after links) that may be read. Asked of the file's entry,
// not by opening it: the open of a pipe would wait for a writer.
bool IsReadableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

// The file's last-write time, when it is a regular file that may be read;
// invalid otherwise.
QDateTime LastWriteTime(const QString& path) {
    if (!IsReadableFile(path)) return {};
    return QFileInfo(path).lastModified();
}

// "<file>.bak", or "<file>.bak2", "<file>.bak3", ... when that is taken:
// an older backup is never replaced.
QString FreeBackupName(const QString& file) {
    QString name = file + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = file + QStringLiteral(".bak%1").arg(n);
    return name;
}

// "&Undo Sort Sites\tCtrl+Z": the menu text of an undo or redo item naming
// its step.
QString StepLabel(const QString& verb, const QString& step, const QString& keys) {
    QString text = verb;
    if (!step.isEmpty()) {
        QString shown = step;
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        text += QLatin1Char(' ') + shown;
    }
    return text + QLatin1Char('\t') + keys;
}

}  // namespace

CQuorrelDoc::CQuorrelDoc(QObject* parent) : QObject(parent) {
    // The title bar and the menus follow the modified flag, and the Edit
    // menu names the steps to undo and redo.
    connect(&undoStack_, &QUndoStack::cleanChanged, this, &CQuorrelDoc::StateChanged);
    connect(&undoStack_, &QUndoStack::indexChanged, this, &CQuorrelDoc::StateChanged);
    programFolder_ = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    ChangeToProjectsFolder(programFolder_.chopped(1));
    RegisterCommands();
}

CQuorrelDoc::~CQuorrelDoc() = default;

void CQuorrelDoc::SetPathName(const QString& path, bool addToRecentList) {
    QString name = path;
    if (name.size() > 3 && !name.endsWith(QStringLiteral("dsi"))) {
        name = WithLastThree(name, QStringLiteral("dsi"));
        SetModifiedFlag(true);
        addToRecentList = false;
        // The project was read from another kind of file: the project file of
        // this name is not (yet) its own.
        ownsFile_ = false;
    }
    pathName_ = name;
    SetTitle(QFileInfo(name).fileName());
    if (addToRecentList) emit RecentFileAdded(name);
}

void CQuorrelDoc::SetTitle(const QString& title) {
    title_ = QDir::isAbsolutePath(pathName_) ? pathName_ : title;
    UpdateFrameTitles();
    emit TitleChanged(title_);
}

void CQuorrelDoc::SetModifiedFlag(bool modified) {
    const bool was = IsModified();
    const bool wasStale = IsOutputStale();
    changedOutsideStack_ = modified;
    if (modified) resultsIndex_ = -1;
    if (!modified) undoStack_.setClean();
    if (IsModified() != was || IsOutputStale() != wasStale) emit StateChanged();
}

void CQuorrelDoc::PushEdit(QUndoCommand* edit) {
    undoStack_.push(edit);
}

void CQuorrelDoc::ClearUndo() {
    // Clearing makes the stack clean; unsaved steps are still unsaved changes.
    changedOutsideStack_ = IsModified();
    undoStack_.clear();
    resultsIndex_ = -1;
    emit StateChanged();
}

void CQuorrelDoc::MarkResultsCurrent() {
    ClearUndo();
    resultsIndex_ = undoStack_.index();
    emit StateChanged();
}

bool CQuorrelDoc::OnNewDocument() {
    pathName_.clear();
    ownsFile_ = false;
    changedOutsideStack_ = false;
    undoStack_.clear();
    resultsIndex_ = -1;
    return true;
}

bool CQuorrelDoc::OnOpenDocument(const QString& path) {
    // A text file with a project file of the same name beside it may be an
    // update of that project: offer to apply the text on top of it.
    if (path.size() > 3 && path.endsWith(QStringLiteral("txt"))) {
        const QString candidate = WithLastThree(path, QStringLiteral("dsi"));
        if (IsReadableFile(candidate)) {
            const std::string question =
                "Found " + candidate.toStdString() + "; do you want to update this file?";
            if (Ui().AskYesNo(question) == Answer::Yes) {
                std::string error = Read(candidate, /*askYearType=*/true);
                if (!error.empty()) {
                    Ui().ShowMessage(error);
                    return false;
                }
                // The project stands even when the update fails part-way.
                // The display settings stay as they are on this path, and
                // the project file's own are not written over until the
                // updated project is saved there.
                error = Read(path, /*askYearType=*/false);
                if (!error.empty()) Ui().ShowMessage(error);
                ownsFile_ = false;
                return true;
            }
        }
    }
    // A read error still opens the project with what was read, so that the
    // user can see and repair it.
    const std::string error = Read(path, /*askYearType=*/false);
    if (!error.empty()) Ui().ShowMessage(error);
    // The results read with the file are its own when the runner wrote them
    // after it (equal times count), whole, and the whole file was read.
    resultsIndex_ = -1;
    if (error.empty() && !partlyRead_.contains(Normalized(path)) &&
        path.endsWith(QStringLiteral("dsi")) && project_.outputProblem.empty()) {
        const QDateTime input = LastWriteTime(path);
        const QDateTime output = LastWriteTime(WithLastThree(path, QStringLiteral("dso")));
        if (input.isValid() && output.isValid() && input <= output)
            resultsIndex_ = undoStack_.index();
    }
    if (path.size() > 3) ReadDisplaySettings(WithLastThree(path, QStringLiteral("dsa")));
    // A project file is the project's own; a text or Ambrel file becomes one
    // only when saved (SetPathName).
    ownsFile_ = true;
    return true;
}

std::string CQuorrelDoc::Read(const QString& path, bool askYearType) {
    bool whole = true;
    std::string error = ReadProjectFile(path, askYearType, whole);
    if (!error.empty() || !whole) {
        const QString file = Normalized(path);
        if (!partlyRead_.contains(file)) partlyRead_ << file;
    }
    return error;
}

bool CQuorrelDoc::OnSaveDocument(const QString& path) {
    QStringList kept;
    std::string error;
    if (partlyRead_.contains(Normalized(path))) {
        error = KeepBackups(path, kept);
        // Once copied, the old file is safe whatever the save does next.
        if (error.empty()) partlyRead_.removeAll(Normalized(path));
    }
    if (error.empty()) error = WriteProjectFile(path);
    if (error.empty()) {
        SetModifiedFlag(false);
    } else {
        Ui().ShowMessage(error);
    }
    if (!kept.isEmpty()) {
        Ui().ShowMessage("Only part of " + path.toStdString() +
                         " could be read when the project was opened, so the file as it was "
                         "has been kept as " +
                         kept.join(QStringLiteral(" and ")).toStdString() + ".");
    }
    UpdateAllViews(UpdateHint::CommitInput);
    // The settings go with the project into the file it was saved to; when
    // the save failed, they are still kept beside the project's own file.
    if (error.empty()) {
        WriteDisplaySettingsBeside(path);
    } else {
        WriteDisplaySettings();
    }
    return error.empty();
}

std::string CQuorrelDoc::KeepBackups(const QString& path, QStringList& kept) const {
    const QString files[] = {path, FromLocalPath(ruvola::UrfFilePath(LocalPath(path)))};
    for (const QString& file : files) {
        if (!QFileInfo::exists(file)) continue;
        const QString backup = FreeBackupName(file);
        QFile source(file);
        if (!source.copy(backup)) {
            for (const QString& copy : kept)
                QFile::remove(copy);
            kept.clear();
            return "Unable to keep a backup of " + file.toStdString() + " as " +
                   backup.toStdString() + " (" + source.errorString().toStdString() +
                   "). The project was not saved, so that the part of the file that could not "
                   "be read is not lost.";
        }
        kept << backup;
    }
    return {};
}

void CQuorrelDoc::ReadDisplaySettings(const QString& path) {
    // Read whole, as the project file is: a pipe or a folder of that name is
    // passed over at once (the defaults stay) instead of waited on.
    ruvola::FileText file;
    if (!file.Load(LocalPath(path))) return;
    ruvola::TextStreamBuffer buffer(file.Text());
    std::istream in(&buffer);
    quarnet::ReadDisplaySettings(settings_, in);
}

bool CQuorrelDoc::WriteDisplaySettings() const {
    // A project that was never read from nor saved to a project file of its
    // own has no file to sit beside.
    if (!ownsFile_) return false;
    return WriteDisplaySettingsBeside(pathName_);
}

bool CQuorrelDoc::WriteDisplaySettingsBeside(const QString& projectFile) const {
    if (projectFile.size() <= 3) return false;
    ruvola::AtomicFile file(LocalPath(WithLastThree(projectFile, QStringLiteral("dsa"))));
    quarnet::WriteDisplaySettings(settings_, file.Stream());
    return file.Commit();
}

bool CQuorrelDoc::IsOutputStale() const {
    // Results from an output file cut short or damaged are not the run's.
    if (!project_.outputProblem.empty()) return true;
    return resultsIndex_ < 0 || undoStack_.index() != resultsIndex_;
}

bool CQuorrelDoc::SaveModified() {
    if (!IsModified()) return true;
    switch (Ui().AskYesNo("Save changes to " + title_.toStdString() + "?", /*withCancel=*/true)) {
        case Answer::Yes:
            return DoFileSave();
        case Answer::No:
            return true;
        case Answer::Cancel:
            break;
    }
    return false;
}

bool CQuorrelDoc::DoFileSave() {
    const QFileInfo info(pathName_);
    if (pathName_.isEmpty() || (info.exists() && !info.isWritable())) return DoSave(QString());
    return DoSave(pathName_);
}

bool CQuorrelDoc::DoSave(const QString& path, bool replace) {
    QString target = path;
    if (target.isEmpty()) {
        QString suggested = pathName_;
        if (suggested.isEmpty()) suggested = title_ + QStringLiteral(".dsi");
        target = Dialogs().GetSaveFileName(QApplication::activeWindow(), QStringLiteral("Save As"),
                                           suggested, ProjectTemplate::SaveFilter(),
                                           QStringLiteral("dsi"));
        if (target.isEmpty()) return false;
        target = QFileInfo(target).absoluteFilePath();
    }
    // A failed save leaves whatever file was there alone: it may be the
    // user's only good copy.
    if (!OnSaveDocument(target)) return false;
    if (replace) {
        SetPathName(target, true);
        ownsFile_ = true;
    }
    return true;
}

void CQuorrelDoc::OnCloseDocument() {
    const QList<CQuorrelView*> views = views_;
    for (CQuorrelView* view : views) {
        if (CChildFrame* frame = view->Frame()) frame->CloseWithoutAsking();
    }
}

void CQuorrelDoc::UpdateAllViews(UpdateHint hint) {
    emit Updated(hint);
}

void CQuorrelDoc::ShowAllWellsInOutput() {
    PushEdit(new ShowAllWellsEdit(*this));
}

void CQuorrelDoc::SortSites() {
    PushEdit(new SortSitesEdit(*this));
}

QWidget* CQuorrelDoc::DialogParent() const {
    return views_.isEmpty() ? QApplication::activeWindow() : views_.front()->window();
}

void CQuorrelDoc::Execute() {
    ApplyYearType();
    ModelRunDlg dialog(*this, /*closeOnSuccess=*/false, DialogParent());
    dialog.exec();
}

void CQuorrelDoc::AddToProject() {
    const QString path = Dialogs().GetOpenFileName(
        DialogParent(), kMergeFileTitle,
        QStringLiteral(
            "RUVOLA Input Files (*.dsi);;RUVOLA Import Files (*.txt);;Ambrel Files (*.sdf)"));
    if (path.isEmpty()) return;
    // A cell edit still open belongs to the project before the merge.
    UpdateAllViews(UpdateHint::CommitInput);
    // The merge is one step: undo gives back the project as it was.
    auto* edit = new ProjectSnapshotEdit(*this, QStringLiteral("Add to Project"));
    {
        WaitCursor wait;
        // A file read straight into the project renames it after that file;
        // the project still belongs to this document's file.
        const std::string name = project_.name;
        ruvola::AddToProject(project_, LocalPath(path));
        project_.name = name;
    }
    PushEdit(edit);
    UpdateAllViews(UpdateHint::RefreshAll);
}

void CQuorrelDoc::AddSpecial() {
    AddSpecialDlg choice(DialogParent());
    if (choice.exec() != QDialog::Accepted) return;
    const QString path = Dialogs().GetOpenFileName(
        DialogParent(), kMergeFileTitle,
        QStringLiteral(
            "RUVOLA Input Files (*.dsi);;Ambrel Files (*.sdf);;RUVOLA Import Files (*.txt)"));
    if (path.isEmpty()) return;
    UpdateAllViews(UpdateHint::CommitInput);
    // One step, even after a message: the sites read before it are merged.
    auto* edit = new ProjectSnapshotEdit(*this, QStringLiteral("Add Special"));
    {
        WaitCursor wait;
        const std::string name = project_.name;
        ruvola::AddSpecial(project_, LocalPath(path), choice.Naming());
        project_.name = name;
    }
    PushEdit(edit);
    UpdateAllViews(UpdateHint::RefreshAll);
}

void CQuorrelDoc::RunReturnFlowIterator() {
    // The iterator reads the project file: a cell edit still open and any
    // unsaved change reach it only through a save.
    UpdateAllViews(UpdateHint::CommitInput);
    if (!SaveModified()) return;
    if (pathName_.isEmpty()) {
        Ui().ShowMessage(
            "The return flow iterator works on the project file: save the project first.");
        return;
    }
    const ruvola::IteratorResult result = RunIteratorWithProgress(pathName_, DialogParent());
    switch (result.outcome) {
        case ruvola::IteratorOutcome::Completed: {
            const QString dsi = FromLocalPath(result.projectPath);
            const QString dso = WithLastThree(dsi, QStringLiteral("dso"));
            Ui().ShowInformation("Return flow iteration complete. The results are in " +
                                 QDir::toNativeSeparators(dsi).toStdString() + " and " +
                                 QDir::toNativeSeparators(dso).toStdString() + ".");
            break;
        }
        case ruvola::IteratorOutcome::Failed:
            Ui().ShowMessage(result.message);
            break;
        case ruvola::IteratorOutcome::Cancelled:
            break;
    }
}

void CQuorrelDoc::ApplyYearType() {
    // Edits may have put values into the months before the first and after
    // the last water year; the runner must not count them.
    for (ruvola::Site& site : project_.sites) {
        for (ruvola::TimeData* series : {static_cast<ruvola::TimeData*>(&site.pumpingRecords),
                                         static_cast<ruvola::TimeData*>(&site.wellRecords),
                                         static_cast<ruvola::TimeData*>(&site.rechargeRecords),
                                         static_cast<ruvola::TimeData*>(&site.recordMeta)}) {
            try {
                series->BlankOutsideYearType(project_.viewYearMode);
            } catch (const ruvola::GenericError&) {
                // A series without a calendar scale has no months to blank.
            }
        }
    }
}

std::string CQuorrelDoc::ReadModelOutputFile(const QString& path) {
    bool whole = true;
    return ReadProjectFile(path, /*askYearType=*/true, whole);
}

std::string CQuorrelDoc::WriteRunCopy(const QString& path) {
    const std::string name = project_.name;
    std::string error = WriteProjectFile(path);
    project_.name = name;
    return error;
}

void CQuorrelDoc::ReopenInMode(DisplayMode mode) {
    project_.displayMode = mode;
    emit StateChanged();
    if (!template_) return;
    CChildFrame* frame = template_->CreateNewFrame(this);
    template_->InitialUpdateFrame(frame, this);
    const QList<CQuorrelView*> views = views_;
    for (int i = 0; i + 1 < views.size(); ++i) {
        if (CChildFrame* old = views[i]->Frame()) old->close();
    }
}

void CQuorrelDoc::AddView(CQuorrelView* view) {
    if (!view || views_.contains(view)) return;
    views_.append(view);
    UpdateFrameTitles();
}

void CQuorrelDoc::RemoveView(CQuorrelView* view) {
    if (!views_.removeOne(view)) return;
    UpdateFrameTitles();
    if (views_.isEmpty()) emit Closed();
}

// A document shown in several windows numbers them: "name:1", "name:2".
void CQuorrelDoc::UpdateFrameTitles() {
    for (int i = 0; i < views_.size(); ++i) {
        CChildFrame* frame = views_[i]->Frame();
        if (!frame) continue;
        frame->SetTitle(views_.size() > 1 ? title_ + QStringLiteral(":%1").arg(i + 1) : title_);
    }
}

void CQuorrelDoc::RegisterCommands() {
    commands_.Add(
        cmd::kToggleDisplayMode, [this] { ToggleDisplayMode(); },
        [this] { return Mode() == DisplayMode::Modified; });
    // The table-copy flag is a viewing preference: flipping it does not mark
    // the project as changed.
    commands_.Add(
        cmd::kTableCopyIncludesHeader,
        [this] {
            project_.copyIncludesHeader = !project_.copyIncludesHeader;
            emit StateChanged();
        },
        {}, [this] { return project_.copyIncludesHeader; });
    // A cell edit still open is stored first, as a step of its own: the
    // steps are undone in order, never in the middle of one.
    commands_.Add(
        cmd::kEditUndo,
        [this] {
            UpdateAllViews(UpdateHint::CommitInput);
            undoStack_.undo();
        },
        [this] { return undoStack_.canUndo(); });
    commands_.SetLabel(cmd::kEditUndo, [this] {
        return StepLabel(QStringLiteral("&Undo"), undoStack_.undoText(), QStringLiteral("Ctrl+Z"));
    });
    commands_.Add(
        cmd::kEditRedo,
        [this] {
            UpdateAllViews(UpdateHint::CommitInput);
            if (undoStack_.canRedo()) undoStack_.redo();
        },
        [this] { return undoStack_.canRedo(); });
    commands_.SetLabel(cmd::kEditRedo, [this] {
        return StepLabel(QStringLiteral("&Redo"), undoStack_.redoText(), QStringLiteral("Ctrl+Y"));
    });
    commands_.Add(cmd::kExecute, [this] { Execute(); });
    commands_.Add(cmd::kShowAllWells, [this] { ShowAllWellsInOutput(); });
    commands_.Add(cmd::kSortSites, [this] { SortSites(); });
    // Add to Project has the number of the application's Import: while a
    // project is open, the project's command is the one that runs.
    commands_.Add(cmd::kAddToProject, [this] { AddToProject(); });
    commands_.Add(cmd::kAddSpecial, [this] { AddSpecial(); });
    commands_.Add(cmd::kAddFromDb, [this] { AddFromDb(); });
    commands_.Add(cmd::kReturnFlowIterator, [this] { RunReturnFlowIterator(); });
    commands_.Add(cmd::kFileClose, [this] {
        if (SaveModified()) OnCloseDocument();
    });
    commands_.Add(cmd::kFileSave, [this] { DoFileSave(); });
    commands_.Add(cmd::kFileSaveAs, [this] { DoSave(QString()); });
}

void CQuorrelDoc::ToggleDisplayMode() {
    if (Ui().AskYesNo("This will convert the project to Original Mode format and cannot be "
                      "undone.  Continue?") != Answer::Yes) {
        return;
    }
    const DisplayMode flipped =
        Mode() == DisplayMode::Modified ? DisplayMode::Original : DisplayMode::Modified;
    SetModifiedFlag(true);
    ClearUndo();
    ReopenInMode(flipped);
}

std::string CQuorrelDoc::ReadProjectFile(const QString& path, bool askYearType, bool& whole) {
    ruvola::ProjectFileInfo info;
    std::string error = ruvola::ReadProject(project_, LocalPath(path), /*skipOutput=*/false,
                                            askYearType, /*sitesOnly=*/false, &info);
    whole = error.empty() && info.whole;
    return error;
}

std::string CQuorrelDoc::WriteProjectFile(const QString& path) {
    return ruvola::WriteProject(project_, LocalPath(path));
}

}  // namespace quarnet
