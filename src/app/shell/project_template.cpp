/*
 * Makes project documents, gives each its window and keeps the list of open ones. OpenDocumentFile
 * drives the sequence: create the document, load or initialise it, then build and show its frame.
 * Documents are owned as child objects, while the list holds guarded pointers. The main frame must
 * be set before the first open, or the new window is not added to it.
 */
#include "shell/project_template.h"

#include <QFileInfo>
#include <QMdiArea>

#include "document/quorrel_doc.h"
#include "document/quorrel_view.h"
#include "shell/child_frame.h"
#include "shell/main_frame.h"

namespace quarnet {

const QString ProjectTemplate::kDocumentName = QStringLiteral("RUVOLA");

ProjectTemplate::ProjectTemplate(QObject* parent)
    : QObject(parent), factory_([] { return new CQuorrelDoc; }) {}

ProjectTemplate::~ProjectTemplate() {
    // The documents are children and go with the template; their last
    // signals must not reach it half-destroyed.
    for (CQuorrelDoc* doc : findChildren<CQuorrelDoc*>(Qt::FindDirectChildrenOnly)) {
        doc->disconnect(this);
    }
}

QString ProjectTemplate::OpenFilter() {
    return QStringLiteral(
        "RUVOLA Input Files (*.dsi);;RUVOLA Import Files (*.txt);;Ambrel Files (*.sdf);;"
        "All Files (*)");
}

QString ProjectTemplate::SaveFilter() {
    return QStringLiteral("RUVOLA Input Files (*.dsi);;All Files (*)");
}

void ProjectTemplate::SetMainFrame(CMainFrame* frame) {
    mainFrame_ = frame;
}

CQuorrelDoc* ProjectTemplate::OpenDocumentFile(const QString& path) {
    CQuorrelDoc* doc = CreateNewDocument();
    if (path.isEmpty()) {
        doc->OnNewDocument();
        // Incremented first, so the first project is RUVOLA1. The count never goes back, so
        // closing RUVOLA1 does not free its number.
        doc->SetTitle(kDocumentName + QString::number(++untitledCount_));
    } else {
        const QString fullPath = QFileInfo(path).absoluteFilePath();
        if (!doc->OnOpenDocument(fullPath)) {
            // Must come before the delete: the list's guarded pointer turns null with the document
            // and would no longer match it.
            Forget(doc);
            delete doc;
            return nullptr;
        }
        doc->SetPathName(fullPath, true);
    }
    InitialUpdateFrame(CreateNewFrame(doc), doc);
    return doc;
}

CQuorrelDoc* ProjectTemplate::CreateNewDocument() {
    CQuorrelDoc* doc = factory_();
    // Makes the template the owner; the destructor finds the documents through this same parent
    // link.
    doc->setParent(this);
    doc->SetTemplate(this);
    documents_.append(doc);
    connect(doc, &CQuorrelDoc::RecentFileAdded, this, &ProjectTemplate::RecentFileAdded);
    connect(doc, &CQuorrelDoc::Closed, this, [this, doc] {
        Forget(doc);
        // The document is still inside its own signal here, so it is deleted later from the event
        // loop, not at once.
        doc->deleteLater();
    });
    // Sent before the document has content or a window; InitialUpdateFrame sends it again once
    // both are there.
    emit DocumentsChanged();
    return doc;
}

CChildFrame* ProjectTemplate::CreateNewFrame(CQuorrelDoc* doc) {
    auto* frame = new CChildFrame(*doc);
    if (mainFrame_) mainFrame_->AddFrame(frame);
    return frame;
}

void ProjectTemplate::InitialUpdateFrame(CChildFrame* frame, CQuorrelDoc* doc) {
    frame->View()->OnInitialUpdate();
    frame->SetTitle(doc->Title());
    doc->SetTitle(doc->Title());  // numbers the windows when there are several
    frame->showMaximized();
    if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
    emit DocumentsChanged();
}

QList<CQuorrelDoc*> ProjectTemplate::Documents() const {
    QList<CQuorrelDoc*> list;
    for (const QPointer<CQuorrelDoc>& doc : documents_) {
        if (doc) list.append(doc.data());
    }
    return list;
}

void ProjectTemplate::CloseAllDocuments() {
    // Documents() returns a separate list, so Forget can shrink documents_ while this loop runs.
    for (CQuorrelDoc* doc : Documents())
        doc->OnCloseDocument();
}

void ProjectTemplate::Forget(CQuorrelDoc* doc) {
    documents_.removeAll(doc);
    emit DocumentsChanged();
}

}  // namespace quarnet
