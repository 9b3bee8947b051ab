#pragma once

#include <QMdiSubWindow>
#include <QPointer>

namespace quarnet {

class CQuorrelDoc;
class CQuorrelView;

// A project window inside the main window: holds one view of a document and
// is always shown maximized. Its title marks unsaved changes with "*".
// Closing the last window of a document with unsaved changes asks whether
// to save them first.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

  public:
    explicit CChildFrame(CQuorrelDoc& doc, QWidget* parent = nullptr);

    CQuorrelView* View() const { return view_; }
    CQuorrelDoc* Document() const;

    // Sets the title the document gives this window; a "*" follows it while
    // the project has unsaved changes.
    void SetTitle(const QString& title);
    // The title as the title bar shows it, with the "*" when there is one.
    QString ShownTitle() const;

    // Cascading gives each window its size hint: a usable share of the
    // main window's work area rather than the bare minimum of its pages.
    QSize sizeHint() const override;

    // Closes the window without the save question (the caller settled it).
    void CloseWithoutAsking();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void FollowModifiedFlag();

    CQuorrelView* view_ = nullptr;
    QString title_;
    bool asked_ = false;
};

}  // namespace quarnet
