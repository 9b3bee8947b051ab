#pragma once

#include <QPointer>
#include <QScrollArea>

#include "document/update_hint.h"
#include "shell/command_target.h"

namespace quarnet {

class CChildFrame;
class CQuorrelDoc;
class GridWidget;
class QuorrelSheet;

// The content of a project window: a scrolling form holding the sheet of the
// document's mode. The page area takes the window's room and is never
// smaller than its controls need; only then does the window scroll, so that
// on a small or scaled-up screen the tables give up room before the buttons
// leave the window. Shows the document it was made for and follows its
// update hints.
class CQuorrelView : public QScrollArea {
    Q_OBJECT

  public:
    explicit CQuorrelView(CQuorrelDoc& doc, QWidget* parent = nullptr);
    ~CQuorrelView() override;

    CQuorrelDoc* Document() const { return doc_; }
    QuorrelSheet* Sheet() const { return sheet_; }
    CChildFrame* Frame() const;

    // Builds a new sheet for the document's current mode (replacing any
    // earlier one) and creates both pages, leaving the input page in front.
    void OnInitialUpdate();
    void OnUpdate(UpdateHint hint);

    // Leaves the document's list of windows (the window is closing).
    void Detach();

    // The window's own commands: Print and Print Preview.
    CommandTarget& Commands() { return commands_; }
    // The table those print: the page in front's, or none.
    GridWidget* PrintedTable() const;

  signals:
    // The sheet showed another page.
    void ActivePageChanged(int index);

  private:
    QPointer<CQuorrelDoc> doc_;
    QWidget* placeholder_ = nullptr;
    QuorrelSheet* sheet_ = nullptr;
    CommandTarget commands_;
};

}  // namespace quarnet
