#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

#include "common/enums.h"

namespace quarnet {

class CChildFrame;
class CMainFrame;
class CQuorrelDoc;

// Creates every project document and its windows. Project files (".dsi") are
// its own type; text imports (".txt") and Ambrel files (".sdf") open through it
// too and become projects.
class ProjectTemplate : public QObject {
    Q_OBJECT

  public:
    using DocumentFactory = std::function<CQuorrelDoc*()>;

    // The document name new projects are titled after: RUVOLA1, RUVOLA2, ...
    static const QString kDocumentName;

    explicit ProjectTemplate(QObject* parent = nullptr);
    ~ProjectTemplate() override;

    // The Open dialog's filters: the three file types, then all files.
    static QString OpenFilter();
    // The Save As dialog's filter.
    static QString SaveFilter();

    // Replaces how documents are made (the tests give documents whose project
    // file reader they watch). Must return a new, parentless document.
    void SetDocumentFactory(DocumentFactory factory) { factory_ = std::move(factory); }
    void SetMainFrame(CMainFrame* frame);

    // Opens `path` in a new document and window, even when another window
    // already shows that file. An empty `path` makes a new, empty project.
    // Returns the document, or null when the open failed (nothing is shown).
    CQuorrelDoc* OpenDocumentFile(const QString& path);

    CQuorrelDoc* CreateNewDocument();
    CChildFrame* CreateNewFrame(CQuorrelDoc* doc);
    // Builds the window's sheet and shows it maximized and active.
    void InitialUpdateFrame(CChildFrame* frame, CQuorrelDoc* doc);

    // Open documents, oldest first.
    QList<CQuorrelDoc*> Documents() const;

    // Closes every document without asking (the caller asked already).
    void CloseAllDocuments();

  signals:
    void RecentFileAdded(const QString& path);
    void DocumentsChanged();

  private:
    void Forget(CQuorrelDoc* doc);

    DocumentFactory factory_;
    QPointer<CMainFrame> mainFrame_;
    QList<QPointer<CQuorrelDoc>> documents_;
    int untitledCount_ = 0;
};

}  // namespace quarnet
