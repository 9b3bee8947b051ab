/*
 * Holds an open project together with its path, title, modified flag, views and menu commands. A
 * save runs from DoFileSave through DoSave to OnSaveDocument, and the document takes over the
 * target path only after the write has reported no error. The file routines report failure as a
 * non-empty string, which their callers show through Ui(). Windows follow the document through its
 * signals, while their titles are set directly from the order of views_. When the last view is
 * removed, Closed is emitted.
 */
#include "quorrel_doc.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app_settings.h"
#include "child_frame.h"
#include "command_ids.h"
#include "common/user_interface.h"
#include "file_dialogs.h"
#include "project_template.h"
#include "quorrel_view.h"

namespace quarnet {

using ruvola::DisplayMode;
using ruvola::Ui;
using Answer = ruvola::UserInterface::Answer;

namespace {

// Replaces the last three characters of `path` by `extension` (three letters).
QString WithLastThree(const QString& path, const QString& extension) {
    // The dot stays as it is, so "a/b.txt" with "dsi" gives "a/b.dsi". The length is not checked
    // here; callers in this file test for more than three characters first.
    return path.left(path.size() - 3) + extension;
}

}  // namespace

CQuorrelDoc::CQuorrelDoc(QObject* parent) : QObject(parent) {
    programFolder_ = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // chopped(1) takes the trailing slash off again, because ChangeToProjectsFolder appends
    // "/../examples" to its fallback.
    ChangeToProjectsFolder(programFolder_.chopped(1));
    RegisterCommands();
}

CQuorrelDoc::~CQuorrelDoc() = default;

void CQuorrelDoc::SetPathName(const QString& path, bool addToRecentList) {
    QString name = path;
    // "wells.txt" becomes "wells.dsi", which is not the file the caller named, so the project
    // counts as changed and the name stays out of the recent list. The test is case-sensitive:
    // "A.DSI" is renamed to "A.dsi" and marked as well.
    if (name.size() > 3 && !name.endsWith(QStringLiteral("dsi"))) {
        name = WithLastThree(name, QStringLiteral("dsi"));
        SetModifiedFlag(true);
        addToRecentList = false;
    }
    // Must come before SetTitle, which looks at pathName_ first and uses its argument only when
    // that is not absolute.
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
    // Returning early on an unchanged flag keeps repeated calls from emitting StateChanged.
    if (modified_ == modified) return;
    modified_ = modified;
    emit StateChanged();
}

bool CQuorrelDoc::OnNewDocument() {
    pathName_.clear();
    modified_ = false;
    return true;
}

// Returns false only when the user accepts the update and the project beneath it cannot be read.
// Other read errors are shown and the call still succeeds.
bool CQuorrelDoc::OnOpenDocument(const QString& path) {
    // A text file with a project file of the same name beside it may be an
    // update of that project: offer to apply the text on top of it.
    if (path.size() > 3 && path.endsWith(QStringLiteral("txt"))) {
        const QString candidate = WithLastThree(path, QStringLiteral("dsi"));
        QFile probe(candidate);
        if (probe.open(QIODevice::ReadOnly)) {
            probe.close();
            const std::string question =
                "Found " + candidate.toStdString() + "; do you want to update this file?";
            if (Ui().AskYesNo(question) == Answer::Yes) {
                std::string error = ReadProjectFile(candidate, /*askYearType=*/true);
                if (!error.empty()) {
                    Ui().ShowMessage(error);
                    return false;
                }
                // The project stands even when the update fails part-way.
                error = ReadProjectFile(path, /*askYearType=*/false);
                if (!error.empty()) Ui().ShowMessage(error);
                return true;
            }
        }
    }
    // A read error still opens the project with what was read, so that the
    // user can see and repair it.
    const std::string error = ReadProjectFile(path, /*askYearType=*/false);
    if (!error.empty()) Ui().ShowMessage(error);
    return true;
}

bool CQuorrelDoc::OnSaveDocument(const QString& path) {
    const std::string error = WriteProjectFile(path);
    if (error.empty()) {
        // Cleared only after a write without error, so after a failed save SaveModified still asks
        // its question.
        SetModifiedFlag(false);
    } else {
        Ui().ShowMessage(error);
    }
    UpdateAllViews(UpdateHint::CommitInput);
    return error.empty();
}

// Tells the caller whether it may go on. True means nothing had changed, the user chose No, or
// chose Yes and the save went through; Cancel and a failed or abandoned save give false.
bool CQuorrelDoc::SaveModified() {
    if (!modified_) return true;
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
    // An empty path makes DoSave ask for a name. That happens for a project without a path and for
    // an existing file that is read-only; a path whose file has disappeared is still written to
    // directly.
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
        // SetTitle shows the path only when it is absolute, and a relative one would point
        // elsewhere once the current folder changes, as constructing a document can do.
        target = QFileInfo(target).absoluteFilePath();
    }
    // A failed save leaves whatever file was there alone: it may be the
    // user's only good copy.
    if (!OnSaveDocument(target)) return false;
    if (replace) SetPathName(target, true);
    return true;
}

void CQuorrelDoc::OnCloseDocument() {
    // Iterates over a copy, because closing a frame detaches its view and views_ can shrink during
    // the loop. No save question comes up here, so callers settle that beforehand.
    const QList<CQuorrelView*> views = views_;
    for (CQuorrelView* view : views) {
        if (CChildFrame* frame = view->Frame()) frame->CloseWithoutAsking();
    }
}

void CQuorrelDoc::UpdateAllViews(UpdateHint hint) {
    emit Updated(hint);
}

// The mode is set first so that the new window is built for it. The new window is opened before
// the old ones close: with two views registered, closing an old one neither counts as closing the
// last window, which would ask about saving, nor empties views_, which would emit Closed.
void CQuorrelDoc::ReopenInMode(DisplayMode mode) {
    project_.displayMode = mode;
    emit StateChanged();
    if (!template_) return;
    CChildFrame* frame = template_->CreateNewFrame(this);
    template_->InitialUpdateFrame(frame, this);
    const QList<CQuorrelView*> views = views_;
    // Stops before the last entry, which is the new view since AddView appends. With the views [a,
    // b, new], i takes 0 and 1 and closes a and b.
    for (int i = 0; i + 1 < views.size(); ++i) {
        if (CChildFrame* old = views[i]->Frame()) old->close();
    }
}

void CQuorrelDoc::AddView(CQuorrelView* view) {
    // Null and repeated views are ignored. The position in views_ gives the window its number in
    // the title.
    if (!view || views_.contains(view)) return;
    views_.append(view);
    UpdateFrameTitles();
}

void CQuorrelDoc::RemoveView(CQuorrelView* view) {
    // A second removal of the same view ends here, so Closed is not emitted twice for it.
    if (!views_.removeOne(view)) return;
    UpdateFrameTitles();
    if (views_.isEmpty()) emit Closed();
}

// A document shown in several windows numbers them: "name:1", "name:2".
void CQuorrelDoc::UpdateFrameTitles() {
    for (int i = 0; i < views_.size(); ++i) {
        CChildFrame* frame = views_[i]->Frame();
        if (!frame) continue;
        frame->setWindowTitle(views_.size() > 1 ? title_ + QStringLiteral(":%1").arg(i + 1)
                                                : title_);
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
    commands_.Add(cmd::kFileClose, [this] {
        // SaveModified has to come first, as OnCloseDocument closes the windows without asking.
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
    ReopenInMode(flipped);
}

std::string CQuorrelDoc::ReadProjectFile(const QString& path, bool /*askYearType*/) {
    return "Cannot read " + path.toStdString() +
           ": this build of Quarnet cannot read project files yet.";
}

std::string CQuorrelDoc::WriteProjectFile(const QString& path) {
    return "Cannot save " + path.toStdString() +
           ": this build of Quarnet cannot write project files yet.";
}

}  // namespace quarnet
