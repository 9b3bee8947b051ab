#pragma once

#include <QWidget>

#include "document/update_hint.h"

namespace quarnet {

class CQuorrelDoc;
class GridWidget;

// A page of a project window's sheet: the input page (page 0) or the output
// page (page 1) of the project's mode. Pages keep no copy of project data;
// they read and edit the document's project.
class SheetPage : public QWidget {
    Q_OBJECT

  public:
    SheetPage(CQuorrelDoc& doc, const QString& caption, QWidget* parent = nullptr)
        : QWidget(parent), doc_(doc), caption_(caption) {}

    CQuorrelDoc& Document() const { return doc_; }
    // The tab text.
    const QString& Caption() const { return caption_; }

    // Shows the project again after the document changed it. `hint` says why:
    // an input page commits its cell edit on CommitInput, for example.
    virtual void Refresh(UpdateHint hint) { Q_UNUSED(hint); }

    // The table File > Print and Print Preview print while this page is in
    // front (the output pages have one), or none.
    virtual GridWidget* PrintedTable() const { return nullptr; }

    // The user has just left the modified-mode input page: an output page
    // updates its note saying whether its results still match the input.
    virtual void UpdateOutOfSyncLabel() {}

  private:
    CQuorrelDoc& doc_;
    QString caption_;
};

}  // namespace quarnet
