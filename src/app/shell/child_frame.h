#pragma once

#include <QMdiSubWindow>
#include <QPointer>

namespace quarnet {

class CQuorrelDoc;
class CQuorrelView;

// A project window inside the main window: holds one view of a document and
// is always shown maximized. Closing the last window of a document with
// unsaved changes asks whether to save them first.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

  public:
    explicit CChildFrame(CQuorrelDoc& doc, QWidget* parent = nullptr);

    CQuorrelView* View() const { return view_; }
    CQuorrelDoc* Document() const;

    // Closes the window without the save question (the caller settled it).
    void CloseWithoutAsking();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    CQuorrelView* view_ = nullptr;
    bool asked_ = false;
};

}  // namespace quarnet
